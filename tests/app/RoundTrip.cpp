/*
 * Checks that content drawn from a seed survives a trip through the window. The drawn content is
 * loaded into an emulated device, read by the window, walked page by page and written back. It is
 * compared twice: with what the window read before the walk, and with what the device holds after
 * the write. A failed step sets the failure text and returns, leaving the later comparisons empty,
 * so look at that text before trusting an empty difference list.
 */
#include "RoundTrip.h"

Differences::Differences(const DrawnContent& drawn, const DeviceContent& held)
{
    const DeviceContent& content = drawn.Content();
    for (auto block = content.blocks.cbegin(); block != content.blocks.cend(); ++block) {
        ++blocks;
        // A block that did not come back reads as an empty array here. Blocks held but never drawn
        // are not looked at.
        const QByteArray back = held.blocks.value(block.key());
        if (back == block.value())
            continue;
        const QString name = BlockName(block.key(), block.value(), back);
        if (back == HeldOtherwise::AsHeld(block.key().first, block.key().second, block.value(), drawn.Type(), content))
            withinTable << name;
        else {
            beyondTable << name;
            shown << name + QStringLiteral("\n  drawn %1\n  back  %2").arg(QString(block.value().toHex()), QString(back.toHex()));
        }
    }
    for (auto list = content.keys.cbegin(); list != content.keys.cend(); ++list) {
        ++blocks;
        // Only the drawn length is compared: extra bytes after it pass, a shorter list differs.
        const QByteArray back = held.keys.value(list.key()).left(list.value().size());
        if (back == list.value())
            continue;
        const QString name = BlockName({list.key(), -1}, list.value(), back);
        beyondTable << name;
        shown << name;
    }
}

QString Differences::BlockName(const EmulatedDevice::BlockKey& key, const QByteArray& drawn, const QByteArray& back)
{
    QList<int> at;
    // A position past the end of either array counts as different: 0a00 against nothing gives "at
    // 0 (+1)".
    for (int i = 0; i < qMax(drawn.size(), back.size()); ++i)
        if (i >= drawn.size() || i >= back.size() || drawn.at(i) != back.at(i))
            at << i;
    return QStringLiteral("item %1 of %2 at %3 (+%4): %5 -> %6")
        .arg(key.first)
        .arg(key.second)
        .arg(at.value(0))
        .arg(at.size() - 1)
        .arg(QString(drawn.mid(at.value(0), 4).toHex()), QString(back.mid(at.value(0), 4).toHex()));
}

// The temporary window lives until the delegated constructor returns.
RoundTrip::RoundTrip(int type, quint32 seed)
    : RoundTrip(*std::make_unique<WindowOnDevice>(), type, seed)
{
}

RoundTrip::RoundTrip(WindowOnDevice& w, int type, quint32 seed, bool withoutIds)
{
    const DrawnContent drawn(type, seed, withoutIds);
    EmulatedDevice& device = w.AddDevice(DrawnContent::address, type, DrawnContent::version);
    drawn.Content().LoadInto(device);
    // Off guard: a security device is written only once it has said so.
    if (deviceConfiguration::DeviceKind(type) == ZoneSettings::KindSecurity)
        device.presenceItems[guardItem] = QByteArray(8, '\0');
    w.Open();
    if (!w.Found(DrawnContent::address) || !w.ConnectTo(DrawnContent::address)) {
        failure = QStringLiteral("no connection");
        return;
    }
    read = Differences(drawn, w.ReadContent(type, DrawnContent::version));
    ViewEverything(w.f.window).Walk();
    MessageBox* result = Written(w, DrawnContent::address);
    if (!result || WindowFixture::BoxText(result) != QStringLiteral("Операция завершена / Конфигурация успешно записана.")) {
        failure = QStringLiteral("no write: ") + WindowFixture::Boxes().join("; ");
        return;
    }
    WindowFixture::Accept(result);
    written = Differences(drawn, DeviceContent::Of(device));
}
