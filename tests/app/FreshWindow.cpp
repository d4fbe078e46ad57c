/*
 * Describes a window as lines of text, so that a used window can be compared with a new one.
 * WindowLook gathers the window's state, configuration digests, status line rows, widgets and
 * timers; FirstDifference finds where two such lists part. ResetAsUser brings a window back to
 * idle through its own buttons and handlers. FreshLook puts a new window through the same reset
 * before describing it, so both sides of a comparison should have passed through ResetAsUser.
 */
#include "FreshWindow.h"

#include "WindowFixture.h"

#include "DeviceContent.h"

#include "app/MainWindow.h"
#include "app/statusLineWidget.h"
#include "service/serviceWidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

QStringList StateLines(MainWindow& window)
{
    const MainWindow::StateView state = window.State();
    const QStringList lines = {
        QString("mode %1, type %2, connected %3, read %4, shown slot %5").arg(state.workMode)
            .arg(state.connectedType).arg(state.connectedAddress).arg(state.readAddress).arg(window.SelectedDevice()),
        // The address of a request is the window's only while it runs: each request sets its own.
        state.pendingRequest == statusLineWidget::NoRequest
            ? QString("no request")
            : QString("request %1 at %2").arg(state.pendingRequest).arg(state.pendingAddress),
        QString("link open %1, pending %2, port '%3'").arg(state.linkOpen).arg(state.linkKind).arg(state.portName),
        QString("guard known %1, on guard %2, tamper open %3").arg(state.guardStateKnown).arg(state.onGuard)
            .arg(state.tamperOpen),
        QString("boxes %1, pages bound %2, key %3").arg(state.openBoxes.size()).arg(state.pagesBound)
            .arg(QString(state.keyFromDevice.toHex())),
        QString("scenario %1").arg(state.scenario ? "held" : "none"),
    };
    return lines;
}

// Keys are sorted before hashing, so equal content gives an equal digest whatever order the
// containers list it in. Each entry is fed with its key: block (2, 5) adds "2:5=" and then its
// bytes, so the same bytes under another key change the result.
QString Digest(const DeviceContent& content)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    QList<EmulatedDevice::BlockKey> blocks = content.blocks.keys();
    std::sort(blocks.begin(), blocks.end());
    for (const EmulatedDevice::BlockKey& block : qAsConst(blocks))
        digest.addData(QByteArray::number(block.first) + ':' + QByteArray::number(block.second) + '='
                       + content.blocks.value(block));
    QList<quint16> keyLists = content.keys.keys();
    std::sort(keyLists.begin(), keyLists.end());
    for (quint16 list : qAsConst(keyLists))
        digest.addData(QByteArray::number(list) + '=' + content.keys.value(list));
    return QString(digest.result().toHex());
}

// The working configuration as a panel and as a console of each kind would hold it.
QStringList ConfigurationLines(MainWindow& window)
{
    // One fixed version for every digest, so a difference between two windows can come only from
    // their configurations.
    constexpr int version = 203;
    const systemConfiguration& configuration = window.Configuration();
    QStringList lines;
    for (int type : {deviceConfiguration::FirePanel, deviceConfiguration::K35Panel})
        lines << QString("configuration as %1: %2").arg(type).arg(Digest(DeviceContent::OfPanel(
                     *configuration.GetMainConfiguration(), *configuration.GetKeySettings(), type, version)));
    for (int type : {deviceConfiguration::FireConsole, deviceConfiguration::SecurityConsole})
        lines << QString("configuration as %1: %2").arg(type).arg(Digest(DeviceContent::OfConsole(configuration, type, version)));
    return lines;
}

QStringList StatusLineLines(statusLineWidget& line)
{
    QStringList lines{QString("password used %1 '%2'").arg(line.IsPasswordUsed()).arg(line.GetPassword())};
    for (ushort row = 0; row < statusLineWidget::rowCount; ++row)
        lines << QString("row %1: type %2, version %3, build %4, id %5, '%6'")
                     .arg(row)
                     .arg(line.GetDeviceType(row))
                     .arg(line.GetFirmwareVersion(row))
                     .arg(line.GetBuild(row))
                     .arg(QString(line.GetDeviceId(row).toHex()))
                     .arg(line.GetRowText(row));
    return lines;
}

// Climbs from the object to top, which is left out, and prepends each name so the outermost comes
// first: a timer t in page p gives "p/t". An unnamed object is given by its class name.
QString Path(const QObject* object, const QWidget* top)
{
    QStringList names;
    for (const QObject* o = object; o && o != top; o = o->parent())
        names.prepend(o->objectName().isEmpty() ? o->metaObject()->className() : o->objectName());
    return names.join('/');
}

// Visibility is passed in, since isVisible would be false for everything in a window that is not
// shown. Enabled widgets add what their kind displays; an item view adds only its size and current
// cell, not the cells' contents.
QString WidgetLine(const QWidget& widget, const QString& path, bool visible)
{
    QString line = QString("%1 %2%3").arg(path).arg(widget.isEnabled() ? "on" : "off").arg(visible ? "" : " hidden");
    // A disabled page is out of the user's reach until a mode binds it again, which fills it anew.
    if (!widget.isEnabled())
        return line;
    if (!widget.styleSheet().isEmpty())
        line += " sheet " + QString::number(qHash(widget.styleSheet()));
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        line += " '" + label->text() + "'";
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        line += QString(" '%1' checked %2 tip '%3'").arg(button->text()).arg(button->isChecked()).arg(button->toolTip());
    else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        line += " '" + edit->text() + "'";
    else if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        line += QString(" %1 of %2 '%3'").arg(combo->currentIndex()).arg(combo->count()).arg(combo->currentText());
    else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget))
        line += " '" + spin->text() + "'";
    else if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget))
        line += QString(" tab %1").arg(tabs->currentIndex());
    else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget); view && view->model())
        line += QString(" %1x%2 at %3,%4").arg(view->model()->rowCount()).arg(view->model()->columnCount())
                    .arg(view->currentIndex().row()).arg(view->currentIndex().column());
    return line;
}

// The widgets under parent, each with its path and whether it shows once the top does; the paths
// and visibilities built on the way down, not again for each widget. A list box's popup is the
// toolkit's own, built when first needed, and shows nothing until opened: the list box's own line
// holds what it shows.
void WidgetLines(const QWidget& parent, const QString& parentPath, bool parentVisible, QStringList& lines)
{
    // Only direct children are listed here, and the recursion below reaches the rest. Children
    // that are not widgets are passed over; WindowLook collects the timers itself.
    for (const QObject* child : parent.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (!widget || widget->inherits("QComboBoxPrivateContainer"))
            continue;
        const QString name = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
        const QString path = parentPath.isEmpty() ? name : parentPath + '/' + name;
        // As QWidget::isVisibleTo: a window among them shows on its own.
        const bool visible = !widget->isHidden() && (widget->isWindow() || parentVisible);
        lines << WidgetLine(*widget, path, visible);
        WidgetLines(*widget, path, visible, lines);
    }
}

}

QStringList WindowLook(MainWindow& window)
{
    QStringList lines = StateLines(window) + ConfigurationLines(window);
    if (auto* line = window.findChild<statusLineWidget*>("statusLine"))
        lines += StatusLineLines(*line);
    // A firmware image chosen on the service page shows only on that page, which an idle window keeps off.
    if (auto* service = window.findChild<serviceWidget*>("serviceTable"))
        lines << QString("firmware image '%1' parsed %2").arg(service->GetFirmwareImage().fileName)
                     .arg(service->GetFirmwareImage().parsed);
    // Sorted: the tabs shown for a device type are taken out and put back, which reorders the pages.
    QStringList widgets;
    // The top counts as visible even if it was never shown, so hidden marks come only from widgets
    // hidden inside it.
    WidgetLines(window, QString(), true, widgets);
    for (const QTimer* timer : window.findChildren<QTimer*>())
        widgets << QString("timer %1 %2").arg(Path(timer, &window)).arg(timer->isActive());
    // Only the widget and timer lines are sorted; the lines before them already come in a fixed
    // order. Unnamed widgets of one class under one parent share a path, and sorting makes their
    // order irrelevant too.
    widgets.sort();
    return lines + widgets;
}

// Compares line by line up to the longer length, so an extra line at the end is reported against
// "(nothing)". An empty result means the lists are equal.
QString FirstDifference(const QStringList& fresh, const QStringList& now)
{
    for (int i = 0; i < qMax(fresh.size(), now.size()); ++i) {
        const QString was = i < fresh.size() ? fresh[i] : QString("(nothing)");
        const QString is = i < now.size() ? now[i] : QString("(nothing)");
        // The two-argument arg() fills both places in one pass, so a "%2" inside a widget's text
        // is not taken for a placeholder.
        if (was != is)
            return QString("fresh: %1\n   now: %2").arg(was, is);
    }
    return QString();
}

// The steps depend on their order: boxes are closed first, a pending request is then ended through
// its timeout handler, and boxes are closed again before the mode and link are touched. The window
// must contain the named children, as they are used without a null check.
void ResetAsUser(MainWindow& window)
{
    WindowFixture::CloseBoxesOf(window);
    auto* line = window.findChild<statusLineWidget*>("statusLine");
    if (window.PendingRequest() != statusLineWidget::NoRequest)
        QMetaObject::invokeMethod(line, "RequestTOHandler");
    WindowFixture::CloseBoxesOf(window);
    auto* offline = window.findChild<QPushButton*>("offlineBtn");
    if (window.Mode() == MainWindow::ModeOffline)
        offline->click();
    const bool serialOpen = window.State().linkOpen && !window.State().portName.isEmpty();
    auto* link = window.findChild<QPushButton*>(serialOpen ? "searchBtn" : "ethSearchButton");
    // A closed link is first started, with a successful result handed in directly instead of
    // waited for, so the click that follows meets a started link in either case.
    if (!window.State().linkOpen) {
        link->click();
        window.SerialExchangeStartResult(QSerialPort::NoError, true, true);
    }
    link->click();
    WindowFixture::CloseBoxesOf(window);
    line->findChild<QCheckBox*>("autoPasswChBx")->setChecked(false);
    line->findChild<QLineEdit*>("passwordTxtBx")->clear();
    window.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(0);
    // Objects given to deleteLater stay in the tree until this event is delivered; without this
    // step WindowLook could still list them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The look is plain text, so it outlives the window, which is destroyed on return.
QStringList FreshLook(const PortLists& lists)
{
    TestWindow fresh(nullptr, lists);
    ResetAsUser(fresh);
    return WindowLook(fresh);
}
