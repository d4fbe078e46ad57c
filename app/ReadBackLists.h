#pragma once

#include "model/systemConfiguration.h"

#include <QBitArray>
#include <QByteArray>
#include <QVector>

// What a console reported of its subordinate devices and panels (the read-back masks and IDs),
// carried across a configuration load: a device or panel that the loaded configuration lists
// leaves the list, and the entries that stay close up at the front.
class ReadBackLists
{
public:
    explicit ReadBackLists(const systemConfiguration& source);

    void DropListed(const systemConfiguration& loaded);
    void ClearPanels();
    void WriteTo(systemConfiguration& target) const;

private:
    struct List
    {
        QBitArray mask;
        QVector<QByteArray> ids;

        void Drop(const QByteArray& id);
        // Entries below the limit whose bit is set move to the front in their order; the
        // others of that range become empty. Entries from the limit on stay as they are.
        void Compact(int limit);
    };

    List devices;
    List panels;
};
