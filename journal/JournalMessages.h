#pragma once

#include <QString>
#include <QtGlobal>

// The Russian text of a journal event as the journal table shows it. The same code reads
// differently on a panel and on a console, and by the record's parameter.
namespace JournalMessages {

QString Message(quint16 code, int deviceType, quint16 parameter);
// "Сведение", "Неисправность", "Состояние", empty for any other kind.
QString KindText(int kind);

}
