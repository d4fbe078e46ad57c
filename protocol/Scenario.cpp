/*
 * Looks after a scenario's state between answers: its hand-over as a copy, its password and its
 * place in the command list. Snapshot and AdoptSnapshot are the two ends of one hand-over, and
 * commandIndex alone decides which command CurrentCommand gives.
 */
#include "protocol/Scenario.h"

#include "protocol/ThreadHandOver.h"

#include "model/ByteWriter.h"

#include "BuildSettings.h"

Scenario::Scenario() : password(QString::fromLatin1(BuildSettings::defaultPassword))
{
}

ScenarioSnapshot Scenario::Snapshot() const
{
    const ScenarioSnapshot copy(new Scenario(*this));
    ThreadHandOver::Give(copy.data());
    return copy;
}

void Scenario::AdoptSnapshot(const ScenarioSnapshot &snapshot)
{
    if (!snapshot)
        return;
    ThreadHandOver::Take(snapshot.data());
    *this = *snapshot;
}

void Scenario::SetSystemConfiguration(const systemConfiguration &settings)
{
    configuration = settings;
    keys = *settings.GetKeySettings();
}

void Scenario::SetPassword(const QString &text)
{
    // Cut first, then padded: "12" becomes "120000" and "12345678" becomes "123456".
    password = text.left(passwordLength);
    while (password.size() < passwordLength)
        password.append(QLatin1Char('0'));
    if (!built)
        return;
    // Built commands hold their own copy of the password bytes, so each authorisation item has to
    // be rewritten too.
    const QByteArray data = PasswordData(password);
    for (ScenarioCommand &command : commands) {
        if (command.GetCommand() != ScenarioCommand::Authorisation)
            continue;
        for (packetItem &item : command.CurrentStepItems()) {
            if (item.type == ItemTypes::selector)
                item.data = data;
        }
    }
}

QByteArray Scenario::PasswordData(const QString &text)
{
    QByteArray data;
    ByteWriter(data).Text(text, passwordLength);
    return data;
}

packetItem Scenario::AuthorisationItem() const
{
    return packetItem(ItemTypes::selector, PasswordData(password));
}

ScenarioCommand &Scenario::CurrentCommand()
{
    if (HasCurrentCommand())
        return commands[commandIndex];
    noCommand = ScenarioCommand();
    return noCommand;
}

void Scenario::NextCommand()
{
    CurrentCommand().SetDone(1);
    ++commandIndex;
}

double Scenario::UpdateProgress()
{
    // Two of eight parts done give 25.0; the test keeps an empty total from dividing by zero.
    percent = totalParts ? 100.0 / totalParts * doneParts : 0.0;
    return percent;
}

void Scenario::AddDeviceIdItem(const packetItem &item)
{
    for (ScenarioCommand &command : commands) {
        if (!command.IsMultiStep()) {
            command.CurrentStepItems().append(item);
            continue;
        }
        for (int step = 0; step < command.GetStepCount(); ++step)
            command.AppendItem(item, step);
    }
}
