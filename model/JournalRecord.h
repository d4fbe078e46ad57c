#pragma once

#include "model/DeviceTime.h"

// One journal event. The kind (0 information, 1 fault, 2 state) follows from the code and is
// never stored in the 8-byte form.
struct JournalRecord
{
    quint16 code = 0;
    DeviceTime time = 0;
    quint16 parameter = 0;
    quint8 kind = 0;
};
