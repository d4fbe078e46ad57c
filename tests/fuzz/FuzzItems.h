#pragma once

#include <QByteArray>
#include <QVector>

#include <cstddef>
#include <cstdint>

// A fuzz input read as a sequence of answer items: a selector byte that picks the decoder, a length
// byte, then that many data bytes (fewer at the end of the input). The seed program writes its
// valid items the same way.
struct FuzzItem
{
    static constexpr int maxItemSize = 255;

    quint8 selector = 0;
    QByteArray data;
};

inline QVector<FuzzItem> SplitItems(const uint8_t *data, size_t size)
{
    QVector<FuzzItem> items;
    size_t at = 0;
    while (at + 2 <= size) {
        FuzzItem item;
        item.selector = data[at];
        const size_t length = qMin<size_t>(data[at + 1], size - at - 2);
        item.data = QByteArray(reinterpret_cast<const char *>(data + at + 2), int(length));
        items.append(item);
        at += 2 + length;
    }
    return items;
}

inline QByteArray JoinItems(const QVector<FuzzItem> &items)
{
    QByteArray input;
    for (const FuzzItem &item : items) {
        const QByteArray data = item.data.left(FuzzItem::maxItemSize);
        input.append(char(item.selector)).append(char(data.size())).append(data);
    }
    return input;
}
