/*
 * Copies the read-back masks and IDs out of one configuration, takes out the entries that another
 * one lists, and writes the rest to a target. Bit i of a mask belongs to ID i, so dropping and
 * closing up change both together.
 */
#include "app/ReadBackLists.h"

namespace {

const QByteArray emptyId(systemConfiguration::idBytes, '\xFF');

}

ReadBackLists::ReadBackLists(const systemConfiguration& source)
{
    devices.mask = source.GetReadDeviceMask();
    panels.mask = source.GetReadPiuMask();
    for (quint16 i = 0; i < systemConfiguration::deviceSlots; ++i) {
        devices.ids.append(source.GetReadDeviceId(i));
        panels.ids.append(source.GetReadPiuId(i));
    }
}

void ReadBackLists::DropListed(const systemConfiguration& loaded)
{
    for (quint16 i = 0; i < systemConfiguration::deviceSlots; ++i) {
        if (loaded.HasDevice(i))
            devices.Drop(loaded.GetDeviceId(i));
    }
    for (quint16 i = 0; i < systemConfiguration::piuMaskBits; ++i) {
        if (loaded.HasPiu(i))
            panels.Drop(loaded.GetPiuId(i));
    }
    // Compact indexes the IDs up to its limit, so neither limit may exceed the deviceSlots entries
    // the constructor read.
    devices.Compact(systemConfiguration::deviceSlots);
    panels.Compact(systemConfiguration::piuMaskBits);
}

void ReadBackLists::ClearPanels()
{
    // Filling keeps both sizes, so WriteTo can still index the panel IDs.
    panels.mask.fill(false);
    panels.ids.fill(emptyId);
}

void ReadBackLists::WriteTo(systemConfiguration& target) const
{
    target.SetReadDeviceMask(devices.mask);
    target.SetReadPiuMask(panels.mask);
    for (quint16 i = 0; i < systemConfiguration::deviceSlots; ++i) {
        target.SetReadDeviceId(devices.ids[i], i);
        target.SetReadPiuId(panels.ids[i], i);
    }
}

void ReadBackLists::List::Drop(const QByteArray& id)
{
    const int entry = ids.indexOf(id);
    if (entry < 0)
        return;
    ids[entry] = emptyId;
    if (entry < mask.size())
        mask.clearBit(entry);
}

void ReadBackLists::List::Compact(int limit)
{
    int next = 0;
    for (int entry = 0; entry < limit; ++entry) {
        const bool kept = entry < mask.size() && mask.testBit(entry);
        const QByteArray id = ids[entry];
        // The slot is emptied before the move below because next may equal entry: bits 0,1,1 with
        // IDs A,B,C end as 1,1,0 with B,C,empty.
        ids[entry] = emptyId;
        if (entry < mask.size())
            mask.clearBit(entry);
        if (kept) {
            ids[next] = id;
            mask.setBit(next);
            ++next;
        }
    }
}
