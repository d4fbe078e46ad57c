#pragma once

#include <QtGlobal>

#include <initializer_list>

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

// A set of tasks: bit n stands for task n.
constexpr quint32 TaskSet(std::initializer_list<int> tasks)
{
    quint32 set = 0;
    for (int task : tasks)
        set |= quint32(1) << task;
    return set;
}

constexpr bool InTaskSet(quint32 set, int task) { return (set >> task) & 1; }
