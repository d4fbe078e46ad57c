#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// A pseudo-terminal pair: the program opens the slave by name as its serial port, the emulator
// reads and writes the master.
class EmulatorPty : public QObject
{
    Q_OBJECT

public:
    explicit EmulatorPty(QObject *parent = nullptr);
    ~EmulatorPty() override;

    bool Open();
    // Closing the master is what a pulled cable looks like from the slave side.
    void Close();
    QString SlaveName() const { return slaveName; }
    void Write(const QByteArray &bytes);

signals:
    void Received(const QByteArray &bytes);

private:
    void Read();

    int master = -1;
    int slave = -1;
    QString slaveName;
    QSocketNotifier *notifier = nullptr;
};
