#pragma once

#include <QtGlobal>

// What a task of the engine sends and which answer completes it.
struct TaskRow
{
    int task;
    quint16 command;
    // To the bus master's address 0 rather than to the task's device.
    bool toMaster;
    // The answer that completes the task: its command (any for -1) carrying that item; item 0 for
    // tasks whose answers take more than that.
    int answerCommand;
    quint16 answerItem;
};

class TaskTable
{
public:
    static constexpr int anyCommand = -1;

    // The row of a task that sends requests of its own; null for the others.
    static const TaskRow *Find(int task);
};
