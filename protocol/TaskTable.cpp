#include "protocol/TaskTable.h"

namespace {

constexpr quint16 resultItem = 13;

const TaskRow taskRows[] = {
    {2, 2, true, 0, 0},                         // console lock
    {3, 27, true, 0, 0},                        // console release
    {6, 2, false, 0, 0},                        // information
    {7, 9, false, 9, 15},                       // key
    {9, 17, false, 17, 19},                     // time
    {10, 18, false, 18, resultItem},            // time sync
    {11, 38, false, 38, resultItem},            // MAC address
    {12, 38, false, 38, resultItem},            // serial number
    {13, 38, false, 38, resultItem},            // manufacturing date
    {14, 2, false, 2, 40},                      // calibration
    {16, 38, false, 38, resultItem},            // device type
    {17, 15, false, TaskTable::anyCommand, 17}, // journal data
    {18, 16, false, 0, 0},                      // journal part
    {19, 38, false, 38, resultItem},            // master key
};

}

const TaskRow *TaskTable::Find(int task)
{
    for (const TaskRow &row : taskRows)
        if (row.task == task)
            return &row;
    return nullptr;
}
