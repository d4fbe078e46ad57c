/*
 * Tests drive a serial engine living on its own thread and read back what it reported. Each
 * operation is posted to the worker and blocks until it has run; the engine's signals come back as
 * queued calls that fill plain containers in the test thread, so these need no lock. Reports
 * emitted later, from the engine's own timing, arrive only when the test thread processes events.
 */
#pragma once

#include "protocol/SerialPortK70.h"

#include <QCoreApplication>
#include <QThread>

// The engine with its one-frame send open to the tests.
class TestEngine : public SerialPortK70
{
public:
    using SerialPortK70::Send;
};

// Runs the engine in a worker thread, as the program does, and records its reports in the test
// thread in the order they were emitted.
class EngineInThread : public QObject
{
public:
    struct Answer
    {
        Host frame;
        ushort addrS = 0;
        ushort addrD = 0;
    };

    EngineInThread()
    {
        // Queued connections copy their arguments by metatype, so both types are registered before
        // any report can cross threads.
        qRegisterMetaType<Host>("Host");
        qRegisterMetaType<QSerialPort::SerialPortError>();
        engine->moveToThread(&thread);
        connect(&thread, &QThread::started, engine, &SerialPortK70::Run);
        // Deferred deletion is still carried out as the thread finishes, so the engine dies in the
        // worker.
        connect(&thread, &QThread::finished, engine, &QObject::deleteLater);
        connect(engine, &SerialPortK70::ExchangeStartResult, this, [this](QSerialPort::SerialPortError error, bool state, bool asEthernet) {
            starts << QVariantList{int(error), state, asEthernet};
        });
        connect(engine, &SerialPortK70::SerialErrorDetected, this, [this] { ++serialErrors; });
        // Three signals share one list to keep their relative order: a packet count of 3 is stored
        // as "P3".
        connect(engine, &SerialPortK70::PacketCount, this, [this](int value) { events << QStringLiteral("P%1").arg(value); });
        connect(engine, &SerialPortK70::ErrorCount, this, [this](int value) { events << QStringLiteral("E%1").arg(value); });
        connect(engine, &SerialPortK70::LostPercent, this, [this](int value) { events << QStringLiteral("L%1").arg(value); });
        connect(engine, &SerialPortK70::AnswerToRequest, this, [this](const Host &frame, ushort addrS, ushort addrD) {
            answers << Answer{frame, addrS, addrD};
        });
        connect(engine, &SerialPortK70::KeyArrayChanged, this, [this](const QByteArray &data) { keys << data; });
        connect(engine, &SerialPortK70::InfoStrChanged, this, [this](const QString &data) { infoTexts << data; });
        thread.start();
    }

    ~EngineInThread() override
    {
        // Must precede quit(): with the worker's event loop gone, the blocking call would never
        // return.
        Call([this] { engine->Finished(); });
        thread.quit();
        thread.wait();
    }

    // Runs in the worker thread and returns once done, with the reports it caused delivered.
    template <class Function>
    void Call(Function function)
    {
        // Calling this from the worker thread itself would deadlock.
        QMetaObject::invokeMethod(engine, function, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }

    void OpenSerial(const QString &name)
    {
        Call([=] { engine->LaunchExchange(name); });
    }

    void OpenUdp(quint16 devicePort)
    {
        const QString loopback = QStringLiteral("127.0.0.1");
        Call([=] { engine->LaunchExchange(loopback, loopback, devicePort); });
    }

    void Close()
    {
        Call([this] { engine->CancelExchange(); });
    }

    void StartTask(SerialPortK70::Task task, quint16 address)
    {
        Call([=] { engine->StartTask(task, address); });
    }

    // One presence request straight onto the link, past the tasks.
    void Request(quint16 address, quint32 counter)
    {
        Host request;
        request.MakePacket({packetItem(2, QByteArray(2, '\0'))}, 2, address, 1, counter);
        const QByteArray frame = request.GetRaw();
        Call([=] { engine->Send(frame); });
    }

    // Has no parent, because moveToThread() refuses an object with one.
    TestEngine *engine = new TestEngine;
    QThread thread;
    QList<QVariantList> starts;
    int serialErrors = 0;
    QStringList events;
    QList<Answer> answers;
    QList<QByteArray> keys;
    QStringList infoTexts;
};
