/*
 * Holds JournalMessages to the exact wording, punctuation included, for an event code, a device
 * type and a 16-bit parameter. Message_data supplies the rows and Message makes one call for each,
 * so a new wording needs just a new row. The parameter is read in several ways, as one number, as
 * two bytes or as bit fields, and which one applies depends on both code and type. UnknownCodes
 * and TypeZero sweep inputs that must give the fallback text, while KindText checks the separate
 * names of the record kinds.
 */
#include <QTest>

#include "journal/JournalMessages.h"

// The event texts against the table they are written from: the fixed and object rows for the
// first and last type of each line, the parameter-driven rows by hand, and the default for codes
// and types that no row covers.
class tst_JournalMessages : public QObject
{
    Q_OBJECT

private slots:
    void Message_data();
    void Message();
    void UnknownCodes_data();
    void UnknownCodes();
    void KindText();
    void TypeZero();
};

void tst_JournalMessages::Message_data()
{
    // QFETCH in Message looks these columns up by name and exact type. That is why each row casts
    // code and parameter to quint16 and wraps the text in QString: a plain int or literal would
    // not match its column.
    QTest::addColumn<quint16>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<quint16>("parameter");
    QTest::addColumn<QString>("expected");

    // Row names read "code on type, parameter". Types 4 and 6 are the ends of a separate wording
    // that says ВПУ-К70 in place of прибор, so the line that runs from 1 to 7 has a gap in the
    // middle.
    QTest::newRow("1 on 1, 0") << quint16(1) << 1 << quint16(0) << QString("Включение прибора.");
    QTest::newRow("1 on 7, 0") << quint16(1) << 7 << quint16(0) << QString("Включение прибора.");
    QTest::newRow("1 on 4, 0") << quint16(1) << 4 << quint16(0) << QString("Включение ВПУ-К70.");
    QTest::newRow("1 on 6, 0") << quint16(1) << 6 << quint16(0) << QString("Включение ВПУ-К70.");
    QTest::newRow("2 on 1, 0") << quint16(2) << 1 << quint16(0) << QString("Выключение прибора.");
    QTest::newRow("2 on 7, 0") << quint16(2) << 7 << quint16(0) << QString("Выключение прибора.");
    QTest::newRow("2 on 4, 0") << quint16(2) << 4 << quint16(0) << QString("Выключение ВПУ-К70.");
    QTest::newRow("2 on 6, 0") << quint16(2) << 6 << quint16(0) << QString("Выключение ВПУ-К70.");
    // For codes 44 and 49 the two wordings differ by the prefix "ВПУ " alone; the rest of the
    // sentence is the same.
    QTest::newRow("44 on 1, 0") << quint16(44) << 1 << quint16(0) << QString("Звук отключен.");
    QTest::newRow("44 on 7, 0") << quint16(44) << 7 << quint16(0) << QString("Звук отключен.");
    QTest::newRow("44 on 4, 0") << quint16(44) << 4 << quint16(0) << QString("ВПУ Звук отключен.");
    QTest::newRow("44 on 6, 0") << quint16(44) << 6 << quint16(0) << QString("ВПУ Звук отключен.");
    QTest::newRow("45 on 1, 0") << quint16(45) << 1 << quint16(0) << QString("Журнал очищен.");
    QTest::newRow("45 on 7, 0") << quint16(45) << 7 << quint16(0) << QString("Журнал очищен.");
    // For types 4 and 6 the text of codes 46 and 47 is checked here as fixed. On types 1 and 2 the
    // parameter chooses between a change and a synchronisation, and those rows are further down.
    QTest::newRow("46 on 4, 0") << quint16(46) << 4 << quint16(0) << QString("Изменено время.");
    QTest::newRow("46 on 6, 0") << quint16(46) << 6 << quint16(0) << QString("Изменено время.");
    QTest::newRow("47 on 4, 0") << quint16(47) << 4 << quint16(0) << QString("Изменена дата.");
    QTest::newRow("47 on 6, 0") << quint16(47) << 6 << quint16(0) << QString("Изменена дата.");
    QTest::newRow("49 on 1, 0") << quint16(49) << 1 << quint16(0) << QString("Использован неизвестный ключ.");
    QTest::newRow("49 on 7, 0") << quint16(49) << 7 << quint16(0) << QString("Использован неизвестный ключ.");
    QTest::newRow("49 on 4, 0") << quint16(49) << 4 << quint16(0) << QString("ВПУ Использован неизвестный ключ.");
    QTest::newRow("49 on 6, 0") << quint16(49) << 6 << quint16(0) << QString("ВПУ Использован неизвестный ключ.");
    QTest::newRow("54 on 4, 0") << quint16(54) << 4 << quint16(0) << QString("Мониторинг включен.");
    QTest::newRow("54 on 6, 0") << quint16(54) << 6 << quint16(0) << QString("Мониторинг включен.");
    QTest::newRow("55 on 4, 0") << quint16(55) << 4 << quint16(0) << QString("Мониторинг отключен.");
    QTest::newRow("55 on 6, 0") << quint16(55) << 6 << quint16(0) << QString("Мониторинг отключен.");
    QTest::newRow("66 on 1, 0") << quint16(66) << 1 << quint16(0) << QString("Введён мастерключ.");
    QTest::newRow("66 on 7, 0") << quint16(66) << 7 << quint16(0) << QString("Введён мастерключ.");
    QTest::newRow("67 on 1, 0") << quint16(67) << 1 << quint16(0) << QString("Введён неверный мастерключ.");
    QTest::newRow("67 on 7, 0") << quint16(67) << 7 << quint16(0) << QString("Введён неверный мастерключ.");
    // Code 68 reports different things by type: on 1 and 7 the reset was carried out, on 4 and 6
    // the command to reset was sent.
    QTest::newRow("68 on 1, 0") << quint16(68) << 1 << quint16(0) << QString("Выполнен сброс состояний.");
    QTest::newRow("68 on 7, 0") << quint16(68) << 7 << quint16(0) << QString("Выполнен сброс состояний.");
    QTest::newRow("68 on 4, 0") << quint16(68) << 4 << quint16(0) << QString("Отправлена команда сброса состояний.");
    QTest::newRow("68 on 6, 0") << quint16(68) << 6 << quint16(0) << QString("Отправлена команда сброса состояний.");
    // Fixed text on types 1 and 7. On type 4 the same code carries a device number and an alarm or
    // reset flag, as the later rows for 73 show.
    QTest::newRow("73 on 1, 0") << quint16(73) << 1 << quint16(0) << QString("Попытка подбора ключей. \"ТРЕВОГА ЧУЖОЙ\"");
    QTest::newRow("73 on 7, 0") << quint16(73) << 7 << quint16(0) << QString("Попытка подбора ключей. \"ТРЕВОГА ЧУЖОЙ\"");
    QTest::newRow("87 on 1, 0") << quint16(87) << 1 << quint16(0) << QString("Изменен мастерключ.");
    QTest::newRow("87 on 7, 0") << quint16(87) << 7 << quint16(0) << QString("Изменен мастерключ.");
    // This text ends at the quotation mark, while the similar ones from code 103 on end with a
    // full stop. QCOMPARE holds each wording to its own ending.
    QTest::newRow("100 on 1, 0") << quint16(100) << 1 << quint16(0) << QString("Тамперный шлейф \"НЕИСПРАВНОСТЬ\"");
    QTest::newRow("100 on 7, 0") << quint16(100) << 7 << quint16(0) << QString("Тамперный шлейф \"НЕИСПРАВНОСТЬ\"");
    QTest::newRow("103 on 1, 0") << quint16(103) << 1 << quint16(0) << QString("Адресный шлейф \"ПОЖАР\".");
    // The address loop codes from here to 125 have a plain sentence on types 1 and 2, with 103 and
    // 116 checked on type 1 alone. On types 4 and 5 many of them gain a device number in front,
    // which the later rows check.
    QTest::newRow("104 on 1, 0") << quint16(104) << 1 << quint16(0) << QString("Адресный шлейф \"НОРМА\".");
    QTest::newRow("104 on 2, 0") << quint16(104) << 2 << quint16(0) << QString("Адресный шлейф \"НОРМА\".");
    QTest::newRow("105 on 1, 0") << quint16(105) << 1 << quint16(0) << QString("Целостность Адресной петли нарушена (ОБРЫВ).");
    QTest::newRow("105 on 2, 0") << quint16(105) << 2 << quint16(0) << QString("Целостность Адресной петли нарушена (ОБРЫВ).");
    QTest::newRow("106 on 1, 0") << quint16(106) << 1 << quint16(0) << QString("Целостность Адресной петли ВОССТАНОВЛЕНА.");
    QTest::newRow("106 on 2, 0") << quint16(106) << 2 << quint16(0) << QString("Целостность Адресной петли ВОССТАНОВЛЕНА.");
    QTest::newRow("113 on 1, 0") << quint16(113) << 1 << quint16(0) << QString("Адресный шлейф \"НЕИСПРАВНОСТЬ\".");
    QTest::newRow("113 on 2, 0") << quint16(113) << 2 << quint16(0) << QString("Адресный шлейф \"НЕИСПРАВНОСТЬ\".");
    QTest::newRow("116 on 1, 0") << quint16(116) << 1 << quint16(0) << QString("Адресный шлейф \"ВНИМАНИЕ\".");
    QTest::newRow("123 on 1, 0") << quint16(123) << 1 << quint16(0) << QString("Адресный шлейф \"ОТКЛЮЧЕН\".");
    QTest::newRow("123 on 2, 0") << quint16(123) << 2 << quint16(0) << QString("Адресный шлейф \"ОТКЛЮЧЕН\".");
    QTest::newRow("125 on 1, 0") << quint16(125) << 1 << quint16(0) << QString("Адресный шлейф \"ПОДКЛЮЧЕН\".");
    QTest::newRow("125 on 2, 0") << quint16(125) << 2 << quint16(0) << QString("Адресный шлейф \"ПОДКЛЮЧЕН\".");
    // Code 144 gives the same sentence on types 2 and 5, with no device number on 5, unlike the
    // other address loop codes.
    QTest::newRow("144 on 2, 0") << quint16(144) << 2 << quint16(0) << QString("Адресный шлейф \"ТРЕВОГА\".");
    QTest::newRow("144 on 5, 0") << quint16(144) << 5 << quint16(0) << QString("Адресный шлейф \"ТРЕВОГА\".");
    // Two protocols with four events each, in the same order: 149 to 152 for ContactID, 153 to 156
    // for Tarkesh. The two "established" codes are checked up to type 2, the other six up to type
    // 3. Types 4 and 5 add a device number and have rows of their own at the end.
    QTest::newRow("149 on 1, 0") << quint16(149) << 1 << quint16(0) << QString("Соединение по протоколу ContactID установлено.");
    QTest::newRow("149 on 2, 0") << quint16(149) << 2 << quint16(0) << QString("Соединение по протоколу ContactID установлено.");
    QTest::newRow("150 on 1, 0") << quint16(150) << 1 << quint16(0) << QString("Ошибка открытия соединения по протоколу ContactID.");
    QTest::newRow("150 on 3, 0") << quint16(150) << 3 << quint16(0) << QString("Ошибка открытия соединения по протоколу ContactID.");
    QTest::newRow("151 on 1, 0") << quint16(151) << 1 << quint16(0) << QString("Связь по протоколу ContactID потеряна.");
    QTest::newRow("151 on 3, 0") << quint16(151) << 3 << quint16(0) << QString("Связь по протоколу ContactID потеряна.");
    QTest::newRow("152 on 1, 0") << quint16(152) << 1 << quint16(0) << QString("Связь по протоколу ContactID восстановлена.");
    QTest::newRow("152 on 3, 0") << quint16(152) << 3 << quint16(0) << QString("Связь по протоколу ContactID восстановлена.");
    QTest::newRow("153 on 1, 0") << quint16(153) << 1 << quint16(0) << QString("Соединение по протоколу Tarkesh установлено.");
    QTest::newRow("153 on 2, 0") << quint16(153) << 2 << quint16(0) << QString("Соединение по протоколу Tarkesh установлено.");
    QTest::newRow("154 on 1, 0") << quint16(154) << 1 << quint16(0) << QString("Ошибка открытия соединения по протоколу Tarkesh.");
    QTest::newRow("154 on 3, 0") << quint16(154) << 3 << quint16(0) << QString("Ошибка открытия соединения по протоколу Tarkesh.");
    QTest::newRow("155 on 1, 0") << quint16(155) << 1 << quint16(0) << QString("Связь по протоколу Tarkesh потеряна.");
    QTest::newRow("155 on 3, 0") << quint16(155) << 3 << quint16(0) << QString("Связь по протоколу Tarkesh потеряна.");
    QTest::newRow("156 on 1, 0") << quint16(156) << 1 << quint16(0) << QString("Связь по протоколу Tarkesh восстановлена.");
    QTest::newRow("156 on 3, 0") << quint16(156) << 3 << quint16(0) << QString("Связь по протоколу Tarkesh восстановлена.");
    // Type 0 stands for a page bound to no device, and these debug codes must have text even
    // there. Code 6534 belongs with them but depends on the parameter, so its rows come last.
    QTest::newRow("6532 on 0, 0") << quint16(6532) << 0 << quint16(0) << QString("[DEBUG CI] Сообщение подтверждено.");
    QTest::newRow("6533 on 0, 0") << quint16(6533) << 0 << quint16(0) << QString("[DEBUG CI] Сообщение не подтверждено (-).");
    QTest::newRow("6535 on 0, 0") << quint16(6535) << 0 << quint16(0) << QString("[DEBUG CI] Превышено время ожидания ответа.");
    // The parameter is read in two ways. On type 7 it is one number, and 300 is chosen above 255
    // because reading just the low byte would give 44. On type 4 it is two bytes: 2563 is 0x0A03,
    // low byte 3 for the device and high byte 10 for the object. The rows down to code 93 repeat
    // this pair.
    QTest::newRow("13 on 7, 300") << quint16(13) << 7 << quint16(300) << QString("Шлейф 300 \"КОРОТКОЕ ЗАМЫКАНИЕ\".");
    QTest::newRow("13 on 4, 2563") << quint16(13) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"КОРОТКОЕ ЗАМЫКАНИЕ\".");
    QTest::newRow("14 on 7, 300") << quint16(14) << 7 << quint16(300) << QString("Шлейф 300 \"ОБРЫВ\".");
    QTest::newRow("14 on 4, 2563") << quint16(14) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ОБРЫВ\".");
    QTest::newRow("15 on 7, 300") << quint16(15) << 7 << quint16(300) << QString("Шлейф 300 \"НОРМА\".");
    QTest::newRow("15 on 4, 2563") << quint16(15) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"НОРМА\".");
    QTest::newRow("16 on 7, 300") << quint16(16) << 7 << quint16(300) << QString("Шлейф 300 \"ПОЖАР\".");
    QTest::newRow("16 on 4, 2563") << quint16(16) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ПОЖАР\".");
    QTest::newRow("17 on 7, 300") << quint16(17) << 7 << quint16(300) << QString("Шлейф 300 \"ВНИМАНИЕ\".");
    QTest::newRow("17 on 4, 2563") << quint16(17) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ВНИМАНИЕ\".");
    // Codes 18 to 21 are about relays, and the state words change to the neuter form to agree with
    // Реле.
    QTest::newRow("18 on 7, 300") << quint16(18) << 7 << quint16(300) << QString("Реле 300 \"НЕИСПРАВНО\".");
    QTest::newRow("18 on 4, 2563") << quint16(18) << 4 << quint16(2563) << QString("Прибор 3. Реле 10 \"НЕИСПРАВНО\".");
    QTest::newRow("19 on 7, 300") << quint16(19) << 7 << quint16(300) << QString("Реле 300 \"НОРМА\".");
    QTest::newRow("19 on 4, 2563") << quint16(19) << 4 << quint16(2563) << QString("Прибор 3. Реле 10 \"НОРМА\".");
    QTest::newRow("20 on 7, 300") << quint16(20) << 7 << quint16(300) << QString("Реле 300 \"ЗАПУЩЕНО\".");
    QTest::newRow("20 on 4, 2563") << quint16(20) << 4 << quint16(2563) << QString("Прибор 3. Реле 10 \"ЗАПУЩЕНО\".");
    QTest::newRow("21 on 7, 300") << quint16(21) << 7 << quint16(300) << QString("Реле 300 \"ОСТАНОВЛЕНО\".");
    QTest::newRow("21 on 4, 2563") << quint16(21) << 4 << quint16(2563) << QString("Прибор 3. Реле 10 \"ОСТАНОВЛЕНО\".");
    // The rows for codes 22 to 30 take type 3 as the last one with the whole parameter, not 7. A
    // later row expects the fallback for 22 on type 7.
    QTest::newRow("22 on 3, 300") << quint16(22) << 3 << quint16(300) << QString("Направление 300 переведено в ручной режим.");
    QTest::newRow("22 on 4, 2563") << quint16(22) << 4 << quint16(2563) << QString("Прибор 3. Направление 10 переведено в ручной режим.");
    QTest::newRow("23 on 3, 300") << quint16(23) << 3 << quint16(300) << QString("Направление 300 переведено в авто режим.");
    QTest::newRow("23 on 4, 2563") << quint16(23) << 4 << quint16(2563) << QString("Прибор 3. Направление 10 переведено в авто режим.");
    QTest::newRow("24 on 3, 300") << quint16(24) << 3 << quint16(300) << QString("Направление 300 \"ПОПЫТКА ЗАПУСКА\".");
    QTest::newRow("24 on 4, 2563") << quint16(24) << 4 << quint16(2563) << QString("Прибор 3. Направление 10 \"ПОПЫТКА ЗАПУСКА\".");
    QTest::newRow("25 on 3, 300") << quint16(25) << 3 << quint16(300) << QString("Направление 300 \"ЗАПУЩЕНО\".");
    QTest::newRow("25 on 4, 2563") << quint16(25) << 4 << quint16(2563) << QString("Прибор 3. Направление 10 \"ЗАПУЩЕНО\".");
    QTest::newRow("26 on 3, 300") << quint16(26) << 3 << quint16(300) << QString("Направление 300 \"ОШИБКА ЗАПУСКА\".");
    QTest::newRow("26 on 4, 2563") << quint16(26) << 4 << quint16(2563) << QString("Прибор 3. Направление 10 \"ОШИБКА ЗАПУСКА\".");
    QTest::newRow("27 on 3, 300") << quint16(27) << 3 << quint16(300) << QString("Направление 300 \"БЛОКИРОВКА\".");
    QTest::newRow("27 on 4, 2563") << quint16(27) << 4 << quint16(2563) << QString("Прибор 3. Направление 10 \"БЛОКИРОВКА\".");
    QTest::newRow("28 on 3, 300") << quint16(28) << 3 << quint16(300) << QString("Направление 300 \"ОСТАНОВ\".");
    QTest::newRow("28 on 4, 2563") << quint16(28) << 4 << quint16(2563) << QString("Прибор 3. Направление 10 \"ОСТАНОВ\".");
    QTest::newRow("29 on 3, 300") << quint16(29) << 3 << quint16(300) << QString("Направление 300 \"НЕИСПРАВНО\".");
    QTest::newRow("29 on 4, 2563") << quint16(29) << 4 << quint16(2563) << QString("Прибор 3. Направление 10 \"НЕИСПРАВНО\".");
    QTest::newRow("30 on 3, 300") << quint16(30) << 3 << quint16(300) << QString("Направление 300 \"ВЫКЛЮЧЕНО\".");
    QTest::newRow("30 on 4, 2563") << quint16(30) << 4 << quint16(2563) << QString("Прибор 3. Направление 10 \"ВЫКЛЮЧЕНО\".");
    // Codes 35 to 39 give zones the same five states that 13 to 17 give loops, in the same order,
    // so a zone code is the loop code plus 22.
    QTest::newRow("35 on 7, 300") << quint16(35) << 7 << quint16(300) << QString("Зона 300 \"КОРОТКОЕ ЗАМЫКАНИЕ\".");
    QTest::newRow("35 on 4, 2563") << quint16(35) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"КОРОТКОЕ ЗАМЫКАНИЕ\".");
    QTest::newRow("36 on 7, 300") << quint16(36) << 7 << quint16(300) << QString("Зона 300 \"ОБРЫВ\".");
    QTest::newRow("36 on 4, 2563") << quint16(36) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"ОБРЫВ\".");
    QTest::newRow("37 on 7, 300") << quint16(37) << 7 << quint16(300) << QString("Зона 300 \"НОРМА\".");
    QTest::newRow("37 on 4, 2563") << quint16(37) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"НОРМА\".");
    QTest::newRow("38 on 7, 300") << quint16(38) << 7 << quint16(300) << QString("Зона 300 \"ПОЖАР\".");
    QTest::newRow("38 on 4, 2563") << quint16(38) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"ПОЖАР\".");
    QTest::newRow("39 on 7, 300") << quint16(39) << 7 << quint16(300) << QString("Зона 300 \"ВНИМАНИЕ\".");
    QTest::newRow("39 on 4, 2563") << quint16(39) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"ВНИМАНИЕ\".");
    // Loops and relays use different words for being switched back on: 41 says ВКЛЮЧЕН, 43 says
    // ПОДКЛЮЧЕНО. The words for off share one stem.
    QTest::newRow("40 on 7, 300") << quint16(40) << 7 << quint16(300) << QString("Шлейф 300 \"ОТКЛЮЧЕН\".");
    QTest::newRow("40 on 4, 2563") << quint16(40) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ОТКЛЮЧЕН\".");
    QTest::newRow("41 on 7, 300") << quint16(41) << 7 << quint16(300) << QString("Шлейф 300 \"ВКЛЮЧЕН\".");
    QTest::newRow("41 on 4, 2563") << quint16(41) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ВКЛЮЧЕН\".");
    QTest::newRow("42 on 7, 300") << quint16(42) << 7 << quint16(300) << QString("Реле 300 \"ОТКЛЮЧЕНО\".");
    QTest::newRow("42 on 4, 2563") << quint16(42) << 4 << quint16(2563) << QString("Прибор 3. Реле 10 \"ОТКЛЮЧЕНО\".");
    QTest::newRow("43 on 7, 300") << quint16(43) << 7 << quint16(300) << QString("Реле 300 \"ПОДКЛЮЧЕНО\".");
    QTest::newRow("43 on 4, 2563") << quint16(43) << 4 << quint16(2563) << QString("Прибор 3. Реле 10 \"ПОДКЛЮЧЕНО\".");
    QTest::newRow("56 on 7, 300") << quint16(56) << 7 << quint16(300) << QString("Шлейф 300 \"ТРЕВОГА КЗ\".");
    QTest::newRow("56 on 4, 2563") << quint16(56) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ТРЕВОГА КЗ\".");
    QTest::newRow("57 on 7, 300") << quint16(57) << 7 << quint16(300) << QString("Шлейф 300 \"ТРЕВОГА. ОБРЫВ\".");
    QTest::newRow("57 on 4, 2563") << quint16(57) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ТРЕВОГА. ОБРЫВ\".");
    QTest::newRow("58 on 7, 300") << quint16(58) << 7 << quint16(300) << QString("Шлейф 300 \"ТРЕВОГА. СРАБОТКА ОДНОГО ДАТЧИКА\".");
    QTest::newRow("58 on 4, 2563") << quint16(58) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ТРЕВОГА. СРАБОТКА ОДНОГО ДАТЧИКА\".");
    QTest::newRow("59 on 7, 300") << quint16(59) << 7 << quint16(300) << QString("Шлейф 300 \"ТРЕВОГА. СРАБОТКА ДВУХ ДАТЧИКОВ\".");
    QTest::newRow("59 on 4, 2563") << quint16(59) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ТРЕВОГА. СРАБОТКА ДВУХ ДАТЧИКОВ\".");
    // Code 61 is missing between 60 and 62 because its sentence is ordered differently on types 2
    // and 4, so it doesn't fit this pattern and has rows of its own below.
    QTest::newRow("60 on 7, 300") << quint16(60) << 7 << quint16(300) << QString("Зона 300 \"ТРЕВОГА\".");
    QTest::newRow("60 on 4, 2563") << quint16(60) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"ТРЕВОГА\".");
    QTest::newRow("62 on 7, 300") << quint16(62) << 7 << quint16(300) << QString("Зона 300 \"ВКЛЮЧЕНА\".");
    QTest::newRow("62 on 4, 2563") << quint16(62) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"ВКЛЮЧЕНА\".");
    QTest::newRow("63 on 7, 300") << quint16(63) << 7 << quint16(300) << QString("Зона 300 \"ОТКЛЮЧЕНА\".");
    QTest::newRow("63 on 4, 2563") << quint16(63) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"ОТКЛЮЧЕНА\".");
    QTest::newRow("64 on 7, 300") << quint16(64) << 7 << quint16(300) << QString("Зона 300 \"ПОСТАНОВКА НА ОХРАНУ\".");
    QTest::newRow("64 on 4, 2563") << quint16(64) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"ПОСТАНОВКА НА ОХРАНУ\".");
    QTest::newRow("65 on 7, 300") << quint16(65) << 7 << quint16(300) << QString("Зона 300 \"СНЯТИЕ С ОХРАНЫ\".");
    QTest::newRow("65 on 4, 2563") << quint16(65) << 4 << quint16(2563) << QString("Прибор 3. Зона 10 \"СНЯТИЕ С ОХРАНЫ\".");
    // The texts of 78, 80, 81 and 93 end at the closing quotation mark without a full stop, unlike
    // the object rows above.
    QTest::newRow("78 on 7, 300") << quint16(78) << 7 << quint16(300) << QString("Шлейф 300 \"ТРЕВОГА. НОРМА\"");
    QTest::newRow("78 on 4, 2563") << quint16(78) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ТРЕВОГА. НОРМА\"");
    QTest::newRow("80 on 7, 300") << quint16(80) << 7 << quint16(300) << QString("Шлейф 300 \"СРАБОТКА ТАМПЕРА\"");
    QTest::newRow("80 on 4, 2563") << quint16(80) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"СРАБОТКА ТАМПЕРА\"");
    QTest::newRow("81 on 7, 300") << quint16(81) << 7 << quint16(300) << QString("Шлейф 300 \"НОРМА ТАМПЕРА\"");
    QTest::newRow("81 on 4, 2563") << quint16(81) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"НОРМА ТАМПЕРА\"");
    QTest::newRow("93 on 7, 300") << quint16(93) << 7 << quint16(300) << QString("Шлейф 300 \"СРАБОТКА\"");
    QTest::newRow("93 on 4, 2563") << quint16(93) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"СРАБОТКА\"");

    // Rows chosen by the parameter, and the edge cases of the table.
    const QString unknown = "Неизвестное сообщение";
    QTest::newRow("13 on 7, whole parameter") << quint16(13) << 7 << quint16(300) << QString("Шлейф 300 \"КОРОТКОЕ ЗАМЫКАНИЕ\".");
    // A small parameter on type 1 reads the same as on type 7. Type 8 lies past the last known
    // type and gets the fallback, although the code itself is known.
    QTest::newRow("14 on 1") << quint16(14) << 1 << quint16(5) << QString("Шлейф 5 \"ОБРЫВ\".");
    QTest::newRow("14 on 4") << quint16(14) << 4 << quint16(2563) << QString("Прибор 3. Шлейф 10 \"ОБРЫВ\".");
    QTest::newRow("14 on 8") << quint16(14) << 8 << quint16(5) << unknown;
    // The upper end for directions: the code is known and 7 is a valid type for loops, relays and
    // zones, but not here.
    QTest::newRow("22 on 7") << quint16(22) << 7 << quint16(1) << unknown;
    // Code 3 accepts exactly 0 and 1 in these rows: 0 is a test with errors, 1 one without, and 2
    // falls back. Other codes below take a larger number as 1, so the two rules must not be
    // merged.
    QTest::newRow("3 on 1, 0") << quint16(3) << 1 << quint16(0) << QString("Тест завершен с ошибками.");
    QTest::newRow("3 on 6, 1") << quint16(3) << 6 << quint16(1) << QString("Тест завершен без ошибок.");
    QTest::newRow("3 on 1, 2") << quint16(3) << 1 << quint16(2) << unknown;
    QTest::newRow("3 on 8") << quint16(3) << 8 << quint16(0) << unknown;
    // On type 2 the whole parameter is the flag, and 2 falls back. On type 5 the bytes split with
    // the device in the high one: 0x0700 is device 7 with flag 0, 0x0701 the same device with flag
    // 1. That is the reverse of the object rows, where the device is in the low byte.
    QTest::newRow("4 on 2, 1") << quint16(4) << 2 << quint16(1) << QString("Основное питание восстановлено.");
    QTest::newRow("4 on 2, 2") << quint16(4) << 2 << quint16(2) << unknown;
    QTest::newRow("4 on 5, L 0") << quint16(4) << 5 << quint16(0x0700) << QString("Прибор 7. Нет сети 220В.");
    QTest::newRow("4 on 5, L 1") << quint16(4) << 5 << quint16(0x0701) << QString("Прибор 7. Восстановление сети 220В.");
    // Code 5 has no wording on type 4, unlike its neighbours 4 and 6, which name the device there.
    QTest::newRow("5 on 3, 0") << quint16(5) << 3 << quint16(0) << QString("Отсутствует резервное питание.");
    QTest::newRow("5 on 4") << quint16(5) << 4 << quint16(0) << unknown;
    // Code 6 follows the same split: 0x0200 on type 4 is device 2 with a low byte of 0, battery
    // absent. On type 7 the whole parameter is the flag.
    QTest::newRow("6 on 7, 1") << quint16(6) << 7 << quint16(1) << QString("Подключена аккумуляторная батарея (АКБ).");
    QTest::newRow("6 on 4, L 0") << quint16(6) << 4 << quint16(0x0200) << QString("Прибор 2. Отсутствует аккумуляторная батарея (АКБ).");
    QTest::newRow("7 on 1, 0") << quint16(7) << 1 << quint16(0) << QString("Низкий заряд аккумуляторной батареи (АКБ).");
    // 0x0105 is device 1 with a low byte of 5, and 5 must mean restored just as 1 would. The flag
    // is tested against zero, not against one.
    QTest::newRow("7 on 6, L 5") << quint16(7) << 6 << quint16(0x0105) << QString("Прибор 1. Заряд аккумуляторной батареи восстановлен (АКБ).");
    QTest::newRow("8 on 1, 0") << quint16(8) << 1 << quint16(0) << QString("Ethernet кабель не подключен.");
    // A parameter of 9 here, and 7 for code 10 below, again shows that a number other than 0 or 1
    // counts as restored.
    QTest::newRow("8 on 1, 9") << quint16(8) << 1 << quint16(9) << QString("Ethernet кабель восстановлен.");
    QTest::newRow("10 on 1, 0") << quint16(10) << 1 << quint16(0) << QString("Корпус устройства вскрыт.");
    QTest::newRow("10 on 1, 7") << quint16(10) << 1 << quint16(7) << QString("Целостность корпуса восстановлена.");
    // On types 4 to 6 the high byte says whose case it is and the low byte whether it is open. A
    // high byte of 0 is the console itself, so 255, with nothing in the high byte, is the console
    // closed again.
    QTest::newRow("10 on 4, 0") << quint16(10) << 4 << quint16(0) << QString("ВПУ Корпус устройства вскрыт.");
    QTest::newRow("10 on 4, 255") << quint16(10) << 4 << quint16(255) << QString("ВПУ Целостность корпуса восстановлена.");
    // 7680 is 30 × 256, device 30 with a low byte of 0. Device numbers stop there: 31 in the high
    // byte gives the fallback.
    QTest::newRow("10 on 4, H 30") << quint16(10) << 4 << quint16(7680) << QString("Прибор 30. Корпус устройства вскрыт.");
    QTest::newRow("10 on 4, H 31") << quint16(10) << 4 << quint16(31 << 8) << unknown;
    // High bytes in the 200s name expansion units. 206 is basic unit 206 - 200 = 6, and the low
    // byte 3 means closed again. From 207 the automation units count from 1, 207 - 206, up to 221
    // as number 15; 222 falls back. The rows sit on both sides of each border, so moving a limit
    // by one shows up.
    QTest::newRow("10 on 5, H 206") << quint16(10) << 5 << quint16((206 << 8) | 3) << QString("ПИУ-Базовая 6. Целостность корпуса восстановлена.");
    QTest::newRow("10 on 6, H 207") << quint16(10) << 6 << quint16(207 << 8) << QString("ПИУ-Автоматика 1. Корпус устройства вскрыт.");
    QTest::newRow("10 on 4, H 221") << quint16(10) << 4 << quint16(221 << 8) << QString("ПИУ-Автоматика 15. Корпус устройства вскрыт.");
    QTest::newRow("10 on 4, H 222") << quint16(10) << 4 << quint16(222 << 8) << unknown;
    // Codes 11 and 12 use the usual flag, 0 for the fault and 1 for recovery, shown here once
    // each.
    QTest::newRow("11 on 1, 1") << quint16(11) << 1 << quint16(1) << QString("Память EEPROM восстановлена.");
    QTest::newRow("12 on 1, 0") << quint16(12) << 1 << quint16(0) << QString("Ошибка микросхемы Ethernet.");
    // The parameter picks a module name from a list. 4 is the highest number with a name in these
    // rows and 5 must give the fallback for the whole message, not a sentence with an empty name.
    // Code 32 uses the same kind of number for a disconnection.
    QTest::newRow("31 on 1, 4") << quint16(31) << 1 << quint16(4) << QString("Модуль RI-RIZIR подключен.");
    QTest::newRow("31 on 1, 5") << quint16(31) << 1 << quint16(5) << unknown;
    QTest::newRow("32 on 7, 2") << quint16(32) << 7 << quint16(2) << QString("Модуль ЛТ-5 отключен.");
    // The device number is the whole parameter here, not a byte: 300 on type 6 must print as 300.
    // On type 1 there is no such message.
    QTest::newRow("33 on 4") << quint16(33) << 4 << quint16(12) << QString("Прибор 12. Восстановление связи.");
    QTest::newRow("34 on 6") << quint16(34) << 6 << quint16(300) << QString("Прибор 300. Потеря связи.");
    QTest::newRow("34 on 1") << quint16(34) << 1 << quint16(3) << unknown;
    // 0 means the time was set, 1 that it was synchronised. Code 47 with 3 shows that other
    // non-zero values count as synchronised too.
    QTest::newRow("46 on 1, 0") << quint16(46) << 1 << quint16(0) << QString("Изменено время.");
    QTest::newRow("46 on 1, 1") << quint16(46) << 1 << quint16(1) << QString("Синхронизировано время с ВПУ-К70.");
    QTest::newRow("47 on 2, 3") << quint16(47) << 2 << quint16(3) << QString("Синхронизирована дата с ВПУ-К70.");
    // Three fields: 8451 is 0x2103, where the low byte 3 is the key number, the next four bits, 1,
    // choose the kind of key, and the top four bits, 2, are the device. Kinds 0, 1 and 2 have
    // names; 0x2303 holds kind 3 and gives the fallback.
    QTest::newRow("48 on 5, K 1") << quint16(48) << 5 << quint16(8451) << QString("ВПУ Использован ключ \"ГЗ\" № 3. Прибор 2.");
    QTest::newRow("48 on 6, K 0") << quint16(48) << 6 << quint16(0x1005) << QString("ВПУ Использован ключ \"ХОЗЯИН\" № 5. Прибор 1.");
    QTest::newRow("48 on 5, K 2") << quint16(48) << 5 << quint16(0x3207) << QString("ВПУ Использован ключ \"МОНТЕР\" № 7. Прибор 3.");
    QTest::newRow("48 on 5, K 3") << quint16(48) << 5 << quint16(0x2303) << unknown;
    // The same parameter on type 4 prints the key number and drops the kind and the device.
    QTest::newRow("48 on 4") << quint16(48) << 4 << quint16(8451) << QString("ВПУ Использован ключ № 3.");
    QTest::newRow("50 on 5") << quint16(50) << 5 << quint16(4) << QString("Прибор 4. Подмена прибора.");
    // Unit numbers without the offset of 200 used by code 10: 6 is basic unit 6, 7 is automation
    // unit 7 - 6 = 1, and 21 is automation unit 15. The border lies between the same two units in
    // both forms.
    QTest::newRow("51 on 4, 6") << quint16(51) << 4 << quint16(6) << QString("ПИУ-Базовая 6. Восстановление связи.");
    QTest::newRow("51 on 4, 7") << quint16(51) << 4 << quint16(7) << QString("ПИУ-Автоматика 1. Восстановление связи.");
    QTest::newRow("52 on 5, 2") << quint16(52) << 5 << quint16(2) << QString("ПИУ-Базовая 2. Потеря связи.");
    QTest::newRow("53 on 6, 21") << quint16(53) << 6 << quint16(21) << QString("ПИУ-Автоматика 15. Подмена ПИУ.");
    // On type 2 the whole parameter is the zone. On type 4 the bytes split as in the object rows,
    // device 3 and zone 10, and the place comes first in the sentence. No space follows "Зона 10."
    // in that text, and the comparison depends on it.
    QTest::newRow("61 on 2") << quint16(61) << 2 << quint16(4) << QString("Ошибка постановки на охрану. Зона 4. Шлейфа не в норме.");
    QTest::newRow("61 on 4") << quint16(61) << 4 << quint16(2563) << QString("Прибор 3. Зона 10.Ошибка постановки на охрану. Шлейфа не в норме.");
    QTest::newRow("69 on 1") << quint16(69) << 1 << quint16(12) << QString("Использован ключ \"ХОЗЯИН\" № 12.");
    // On types 4 to 6 the key number is in the high byte and the device in the low one: 0x0C02 is
    // key 12, device 2. Code 48 has the key in the low byte, so the two can't share a reader.
    QTest::newRow("69 on 4") << quint16(69) << 4 << quint16(0x0C02) << QString("Использован ключ \"ХОЗЯИН\" № 12. Прибор 2.");
    QTest::newRow("70 on 7") << quint16(70) << 7 << quint16(3) << QString("Использован ключ \"ГЗ\" № 3.");
    QTest::newRow("71 on 6") << quint16(71) << 6 << quint16(0x0501) << QString("Использован ключ \"МОНТЕР\" № 5. Прибор 1.");
    // Only the device is named, from the low byte 9; the 2 in the high byte doesn't appear in the
    // text.
    QTest::newRow("72 on 5") << quint16(72) << 5 << quint16(0x0209) << QString("Использован неизвестный ключ. Прибор 9.");
    // The device is in the high byte here and the low byte is the flag: 0x0300 is an alarm on
    // device 3, 0x0301 its reset. On types 1 and 7 the same code ignores all this.
    QTest::newRow("73 on 4, L 0") << quint16(73) << 4 << quint16(0x0300) << QString("Прибор 3. Попытка подбора ключей. \"ТРЕВОГА ЧУЖОЙ\"");
    QTest::newRow("73 on 4, L 1") << quint16(73) << 4 << quint16(0x0301) << QString("Прибор 3. Сброс \"ТРЕВОГА ЧУЖОЙ\"");
    QTest::newRow("74 on 1, 0") << quint16(74) << 1 << quint16(0) << QString("Прибор \"ТРЕВОГА ВСКРЫТИЕ\"");
    QTest::newRow("74 on 1, 1") << quint16(74) << 1 << quint16(1) << QString("Прибор \"ТРЕВОГА ЗАКРЫТИЕ\"");
    // 2563 is read the other way round from the object rows: the high byte 10 is the device, and
    // the low byte 3, being non-zero, means closing. The number and the quotation mark stand
    // together without a space.
    QTest::newRow("74 on 4") << quint16(74) << 4 << quint16(2563) << QString("Прибор 10\"ТРЕВОГА ЗАКРЫТИЕ\"");
    QTest::newRow("75 on 1") << quint16(75) << 1 << quint16(9) << QString("Шлейф 9 \"ЭКСТРЕННЫЙ ВЫЗОВ\"");
    // Three numbers packed into bits: 11331 is 3 + 17 × 64 + 5 × 2048, so the device sits in the
    // lowest bits, the zone starts at bit 6 and the loop at bit 11. Code 76 uses the same layout
    // on type 4.
    QTest::newRow("75 on 5") << quint16(75) << 5 << quint16(11331) << QString("Прибор 3. Зона 17. Шлейф 5 \"ЭКСТРЕННЫЙ ВЫЗОВ\"");
    QTest::newRow("76 on 3") << quint16(76) << 3 << quint16(9) << QString("Шлейф 9 \"ПРИНУЖДЕНИЕ\"");
    QTest::newRow("76 on 4") << quint16(76) << 4 << quint16(11331) << QString("Прибор 3. Зона 17. Шлейф 5 \"ПРИНУЖДЕНИЕ\"");
    // The object changes with the type: the number 9 is a loop on type 3 and a zone on type 7.
    QTest::newRow("76 on 7") << quint16(76) << 7 << quint16(9) << QString("Зона 9 \"ПРИНУЖДЕНИЕ\"");
    // Type 0 and type 9 lie outside the range of device types, yet this code must have text on
    // both. 1 and 6 give a name, and 7 gives an error sentence of its own, not the general
    // fallback.
    QTest::newRow("77 on 0, 1") << quint16(77) << 0 << quint16(1) << QString("Тип прибора изменен на \"ППКИУ Пожарный\".");
    QTest::newRow("77 on 9, 6") << quint16(77) << 9 << quint16(6) << QString("Тип прибора изменен на \"ВПУ-К70 Комбинированная\".");
    QTest::newRow("77 on 0, 7") << quint16(77) << 0 << quint16(7) << QString("Ошибка изменения типа прибора.");
    // Two kinds of failure: a parameter without a meaning, 3, gives this code's own error text,
    // while a type without the code, 4, gives the general fallback.
    QTest::newRow("79 on 1, 2") << quint16(79) << 1 << quint16(2) << QString("Связь с ПЦН установлена.");
    QTest::newRow("79 on 1, 3") << quint16(79) << 1 << quint16(3) << QString("Ошибка кода сообщения.");
    QTest::newRow("79 on 4") << quint16(79) << 4 << quint16(0) << unknown;
    // Codes 82 to 84 differ in the reason at the end of the sentence; the zone is the whole
    // parameter in each.
    QTest::newRow("82 on 1") << quint16(82) << 1 << quint16(2) << QString("Ошибка постановки на охрану. Зона 2. Корпус вскрыт.");
    QTest::newRow("83 on 2") << quint16(83) << 2 << quint16(2) << QString("Ошибка постановки на охрану. Зона 2. Нет связи с ПЦН.");
    QTest::newRow("84 on 7") << quint16(84) << 7 << quint16(2) << QString("Ошибка постановки на охрану. Зона 2. Превышен таймаут ответа от ПЦН.");
    // The channel number is in the high byte and the state in the low one: 0x0200 is a fault on
    // channel 2, 0x0201 the same channel in order.
    QTest::newRow("85 on 1, L 0") << quint16(85) << 1 << quint16(0x0200) << QString("Неисправность канала связи с ПЦН №2.");
    QTest::newRow("85 on 1, L 1") << quint16(85) << 1 << quint16(0x0201) << QString("Норма канала связи с ПЦН №2.");
    // The single letter before ПЦН is a Latin c, in this row and the next. It looks the same as
    // the Cyrillic one, but retyping it makes the comparison fail.
    QTest::newRow("86 on 1, 0, Latin c") << quint16(86) << 1 << quint16(0) << QString("Начато тестирование каналов связи c ПЦН.");
    QTest::newRow("86 on 3, 1") << quint16(86) << 3 << quint16(1) << QString("Завершено тестирование каналов связи c ПЦН.");
    // Codes 88 to 92 report a state when the parameter is 0 and its reset when it isn't; the 5
    // used for code 91 shows that the reset isn't tied to the value 1.
    QTest::newRow("88 on 1, 0") << quint16(88) << 1 << quint16(0) << QString("Состояние: ТРЕВОГА.");
    QTest::newRow("89 on 1, 1") << quint16(89) << 1 << quint16(1) << QString("Состояние: СБРОС ЭКСТРЕННОГО ВЫЗОВА.");
    QTest::newRow("90 on 2, 0") << quint16(90) << 2 << quint16(0) << QString("Состояние: ПОЖАР.");
    QTest::newRow("91 on 3, 5") << quint16(91) << 3 << quint16(5) << QString("Состояние: СБРОС ВНИМАНИЯ.");
    QTest::newRow("92 on 7, 0") << quint16(92) << 7 << quint16(0) << QString("Состояние: НЕИСПРАВНОСТЬ.");
    // The high byte is the unit, numbered as for codes 51 to 53 without the offset of 200, and the
    // low byte is the key: 0x0703 is automation unit 1 with key 3. Code 98 has no key number, so
    // its unit is the whole parameter.
    QTest::newRow("94 on 4, H 6") << quint16(94) << 4 << quint16(0x0603) << QString("ПИУ-Базовая 6. Использован ключ № 3.");
    QTest::newRow("94 on 5, H 7") << quint16(94) << 5 << quint16(0x0703) << QString("ПИУ-Автоматика 1. Использован ключ № 3.");
    QTest::newRow("98 on 6, 7") << quint16(98) << 6 << quint16(7) << QString("ПИУ-Автоматика 1. Использован неверный ключ.");
    QTest::newRow("99 on 1") << quint16(99) << 1 << quint16(4) << QString("Зона 4 \"ПРИНУЖДЕНИЕ\"");
    // The channel number is the whole parameter, and codes 101 and 102 differ in the state alone.
    QTest::newRow("101 on 1") << quint16(101) << 1 << quint16(2) << QString("Светодиод TouchMemory Канал №2 \"НЕИСПРАВНОСТЬ\".");
    QTest::newRow("102 on 7") << quint16(102) << 7 << quint16(2) << QString("Светодиод TouchMemory Канал №2 \"НОРМА\".");
    // With a device number this message exists on type 4 but not on type 5, while 104 does have it
    // on 5. The pair keeps the two ranges from being made equal.
    QTest::newRow("103 on 4") << quint16(103) << 4 << quint16(5) << QString("Прибор 5. Адресный шлейф \"ПОЖАР\".");
    QTest::newRow("103 on 5") << quint16(103) << 5 << quint16(5) << unknown;
    QTest::newRow("104 on 5") << quint16(104) << 5 << quint16(5) << QString("Прибор 5. Адресный шлейф \"НОРМА\".");
    QTest::newRow("105 on 4") << quint16(105) << 4 << quint16(5) << QString("Прибор 5. Целостность Адресной петли нарушена (ОБРЫВ).");
    QTest::newRow("106 on 5") << quint16(106) << 5 << quint16(5) << QString("Прибор 5. Целостность Адресной петли ВОССТАНОВЛЕНА.");
    QTest::newRow("107 on 1") << quint16(107) << 1 << quint16(2) << QString("Адресный шлейф. Плечо № 2.\"КЗ\".");
    // The low byte is the device and the high byte the branch: 0x0201 is device 1, branch 2. On
    // type 1 the whole parameter is the branch. Code 108 on type 2 has neither form and falls
    // back.
    QTest::newRow("107 on 4") << quint16(107) << 4 << quint16(0x0201) << QString("Прибор 1. Адресный шлейф. Плечо № 2.\"КЗ\".");
    QTest::newRow("108 on 5") << quint16(108) << 5 << quint16(0x0201) << QString("Прибор 1. Адресный шлейф. Плечо № 2.\"НОРМА\".");
    QTest::newRow("108 on 2") << quint16(108) << 2 << quint16(2) << unknown;
    // On types 1 and 2 the low byte is the sensor and the high byte its type: 773 is 0x0305,
    // sensor 5 with type 3. Type 3 has no name, and the sentence is still built, with nothing
    // between "Тип: " and the full stop.
    QTest::newRow("109 on 1, H 3") << quint16(109) << 1 << quint16(773) << QString("Адресный датчик № 5. Тип: . ПОТЕРЯ СВЯЗИ.");
    QTest::newRow("109 on 1, H 128") << quint16(109) << 1 << quint16(32773) << QString("Адресный датчик № 5. Тип: \"Охранный\". ПОТЕРЯ СВЯЗИ.");
    // On types 4 and 5 the bytes change roles: in 0x0705 the low byte 5 is the device and the high
    // byte 7 the sensor. No sensor type is left to print, so that part of the sentence is gone.
    QTest::newRow("109 on 4") << quint16(109) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 ПОТЕРЯ СВЯЗИ.");
    QTest::newRow("110 on 2, H 1") << quint16(110) << 2 << quint16(0x0105) << QString("Адресный датчик № 5. Тип: \"Дымовой\". СВЯЗЬ ВОССТАНОВЛЕНА.");
    QTest::newRow("110 on 5") << quint16(110) << 5 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 СВЯЗЬ ВОССТАНОВЛЕНА.");
    // Type 128 has a name for code 109 but none here, so the same high byte prints an empty type
    // for a fire. The named types in these rows are single bits: 1, 2, 4, 8, 16 and, for 109, 128.
    QTest::newRow("111 on 1, H 128") << quint16(111) << 1 << quint16(0x8005) << QString("Адресный датчик № 5. Тип: . \"ПОЖАР\".");
    QTest::newRow("111 on 1, H 4") << quint16(111) << 1 << quint16(0x0405) << QString("Адресный датчик № 5. Тип: \"Ручной\". \"ПОЖАР\".");
    QTest::newRow("111 on 4") << quint16(111) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"ПОЖАР\".");
    QTest::newRow("112 on 2, H 16") << quint16(112) << 2 << quint16(0x1005) << QString("Адресный датчик № 5. Тип: \"Пламени\". \"НОРМА\".");
    QTest::newRow("112 on 5") << quint16(112) << 5 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"НОРМА\".");
    // The message is about the whole loop, so only the low byte, device 5, is printed; the 7 in
    // the high byte has no effect. Codes 116, 123 and 125 are checked with the same parameter for
    // this reason.
    QTest::newRow("113 on 4") << quint16(113) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный шлейф \"НЕИСПРАВНОСТЬ\".");
    // The sensor is taken from the low byte, but the type in the high byte isn't printed, as it is
    // for 109 to 112.
    QTest::newRow("114 on 1") << quint16(114) << 1 << quint16(0x0705) << QString("Адресный датчик № 5. НЕВЕРНЫЙ ТИП.");
    QTest::newRow("114 on 4") << quint16(114) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 НЕВЕРНЫЙ ТИП.");
    QTest::newRow("115 on 2, H 8") << quint16(115) << 2 << quint16(0x0805) << QString("Адресный датчик № 5. Тип: \"Линейный\". ОБНАРУЖЕН ДУБЛИКАТ.");
    QTest::newRow("115 on 4") << quint16(115) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 ОБНАРУЖЕН ДУБЛИКАТ.");
    QTest::newRow("116 on 4") << quint16(116) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный шлейф \"ВНИМАНИЕ\".");
    // On type 1 the sensor's type decides what went wrong: type 1 means dust, type 2 a broken heat
    // element. A type without such a fault, 4 or 16, gives the fallback for the whole message,
    // although it has a name in other messages.
    QTest::newRow("117 on 1, H 1") << quint16(117) << 1 << quint16(0x0105) << QString("Адресный датчик № 5. Тип: \"Дымовой\". \"ЗАПЫЛЕНИЕ\".");
    QTest::newRow("117 on 1, H 2") << quint16(117) << 1 << quint16(0x0205) << QString("Адресный датчик № 5. Тип: \"Тепловой\". \"ОБРЫВ ТЕПЛОЭЛЕМЕНТА\".");
    QTest::newRow("117 on 1, H 4") << quint16(117) << 1 << quint16(0x0405) << unknown;
    QTest::newRow("117 on 1, H 16") << quint16(117) << 1 << quint16(0x1005) << unknown;
    // The high byte is the sensor number here, so nothing tells the kind of sensor and code 117
    // means the heat element alone. Dust has its own code on type 4, 119. Code 118 is divided in
    // the same way, with 120 for the optical fault.
    QTest::newRow("117 on 4") << quint16(117) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"ОБРЫВ ТЕПЛОЭЛЕМЕНТА\".");
    QTest::newRow("118 on 1, H 1") << quint16(118) << 1 << quint16(0x0105) << QString("Адресный датчик № 5. Тип: \"Дымовой\". \"НЕИСПРАВНОСТЬ В ОПТИЧЕСКОМ ТРАКТЕ\".");
    QTest::newRow("118 on 1, H 2") << quint16(118) << 1 << quint16(0x0205) << QString("Адресный датчик № 5. Тип: \"Тепловой\". \"КЗ ТЕПЛОЭЛЕМЕНТА\".");
    QTest::newRow("118 on 4") << quint16(118) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"КЗ ТЕПЛОЭЛЕМЕНТА\".");
    QTest::newRow("119 on 4") << quint16(119) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"ЗАПЫЛЕНИЕ\".");
    QTest::newRow("120 on 4") << quint16(120) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"НЕИСПРАВНОСТЬ В ОПТИЧЕСКОМ ТРАКТЕ\".");
    QTest::newRow("121 on 4") << quint16(121) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"НЕИСПРАВНОСТЬ\".");
    // The general sensor fault has a text on type 4 but none on type 1.
    QTest::newRow("121 on 1") << quint16(121) << 1 << quint16(0x0705) << unknown;
    QTest::newRow("122 on 1, 0") << quint16(122) << 1 << quint16(0) << QString("Режим наладки адресных датчиков отключен.");
    QTest::newRow("122 on 2, 1") << quint16(122) << 2 << quint16(1) << QString("Режим наладки адресных датчиков включен.");
    // Bit 8 alone is the flag and the low byte the device. 0x0103 has the bit set, so the mode is
    // on. 0x0203 has bit 9 set instead and must read as off, which a test for a non-zero high byte
    // would get wrong.
    QTest::newRow("122 on 4, bit 8") << quint16(122) << 4 << quint16(0x0103) << QString("Прибор №3. Режим наладки адресных датчиков включен.");
    QTest::newRow("122 on 4, no bit 8") << quint16(122) << 4 << quint16(0x0203) << QString("Прибор №3. Режим наладки адресных датчиков отключен.");
    QTest::newRow("123 on 4") << quint16(123) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный шлейф \"ОТКЛЮЧЕН\".");
    // Sensors again swap bytes with the type: 0x0705 is sensor 5 on type 1, and device 5 with
    // sensor 7 on type 5. Code 126 below follows the same rule.
    QTest::newRow("124 on 1") << quint16(124) << 1 << quint16(0x0705) << QString("Адресный датчик № 5 \"ОТКЛЮЧЕН\".");
    QTest::newRow("124 on 5") << quint16(124) << 5 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"ОТКЛЮЧЕН\".");
    QTest::newRow("125 on 4") << quint16(125) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный шлейф \"ПОДКЛЮЧЕН\".");
    QTest::newRow("126 on 2") << quint16(126) << 2 << quint16(0x0705) << QString("Адресный датчик № 5 \"ПОДКЛЮЧЕН\".");
    QTest::newRow("126 on 4") << quint16(126) << 4 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"ПОДКЛЮЧЕН\".");
    // Codes 127 to 134 hold for any type, so the rows use types from 0 to 9. The high byte prints
    // first: 0x0102 gives 1, then 2. The extremes 0xFFFF and 0 check that each byte prints as an
    // unsigned number and that a zero is kept.
    QTest::newRow("127 on 0") << quint16(127) << 0 << quint16(0x0102) << QString("Возникла критическая ошибка. Перезапуск прибора. Код 1. Код 2");
    QTest::newRow("128 on 9") << quint16(128) << 9 << quint16(0x0102) << QString("Прибор был перезапущен. Причина - IWDG. Код 1. Код 2");
    QTest::newRow("129 on 1") << quint16(129) << 1 << quint16(0x0102) << QString("Прибор был перезапущен. Причина - Software Reset. Код 1. Код 2");
    QTest::newRow("130 on 4") << quint16(130) << 4 << quint16(0x0102) << QString("Прибор был перезапущен. Причина - потеря питания. Код 1. Код 2");
    QTest::newRow("131 on 7") << quint16(131) << 7 << quint16(0x0102) << QString("Прибор был перезапущен. Причина - Hardware Reset. Код 1. Код 2");
    QTest::newRow("132 on 8") << quint16(132) << 8 << quint16(0xFFFF) << QString("Прибор был перезапущен. Причина - Option Bytes. Код 255. Код 255");
    QTest::newRow("133 on 2") << quint16(133) << 2 << quint16(0) << QString("Запрос на перезапуск прибора. Код 0. Код 0");
    QTest::newRow("134 on 5") << quint16(134) << 5 << quint16(0x0A00) << QString("Запрос на перевод в загрузчик. Код 10. Код 0");
    // The same sentence as codes 61 and 82 to 84 with another reason, but defined on type 2 and
    // not on type 1.
    QTest::newRow("135 on 2") << quint16(135) << 2 << quint16(3) << QString("Ошибка постановки на охрану. Зона 3. Датчики не в норме.");
    QTest::newRow("135 on 1") << quint16(135) << 1 << quint16(3) << unknown;
    // The parameter 0x0705 must print as 5, so the high byte is dropped. Code 137 gives the same
    // text from a plain 5.
    QTest::newRow("136 on 2") << quint16(136) << 2 << quint16(0x0705) << QString("Адресный датчик № 5 \"ТРЕВОГА\".");
    QTest::newRow("137 on 2") << quint16(137) << 2 << quint16(5) << QString("Адресный датчик № 5 \"ТРЕВОГА\".");
    QTest::newRow("138 on 2") << quint16(138) << 2 << quint16(5) << QString("Адресный датчик № 5 \"ТРЕВОГА. НЕИСПРАВНОСТЬ\".");
    QTest::newRow("139 on 2") << quint16(139) << 2 << quint16(5) << QString("Адресный датчик № 5 \"ТРЕВОГА. НОРМА\".");
    QTest::newRow("140 on 2") << quint16(140) << 2 << quint16(5) << QString("Адресный датчик № 5 \"ТРЕВОГА. ПОТЕРЯ СВЯЗИ\".");
    QTest::newRow("141 on 2") << quint16(141) << 2 << quint16(5) << QString("Адресный датчик № 5 \"ТРЕВОГА. СВЯЗЬ ВОССТАНОВЛЕНА\".");
    QTest::newRow("142 on 2") << quint16(142) << 2 << quint16(5) << QString("Адресный датчик № 5 \"ТРЕВОГА. ПОДМЕНА\".");
    QTest::newRow("143 on 2") << quint16(143) << 2 << quint16(5) << QString("Адресный датчик № 5 \"ТРЕВОГА. ДУБЛИКАТ\".");
    // Codes 136 to 143 are checked on type 2, and this row expects the fallback on type 5, where
    // the sensor alarm is code 145 with a device number.
    QTest::newRow("143 on 5") << quint16(143) << 5 << quint16(5) << unknown;
    QTest::newRow("145 on 5") << quint16(145) << 5 << quint16(0x0705) << QString("Прибор 5. Адресный датчик № 7 \"ТРЕВОГА\".");
    // One parameter, two meanings: on type 1, 0x0302 is relay 2 and phone number entry 3; on type
    // 4 it is device 2 and relay 3, with no phone. For code 147 the last word changes too,
    // выключения on type 7 and останова on type 6.
    QTest::newRow("146 on 1") << quint16(146) << 1 << quint16(0x0302) << QString("Реле 2. Дистанционная команда запуска. Номер телефона: 3");
    QTest::newRow("146 on 4") << quint16(146) << 4 << quint16(0x0302) << QString("Прибор 2. Реле 3. Дистанционная команда запуска.");
    QTest::newRow("147 on 7") << quint16(147) << 7 << quint16(0x0302) << QString("Реле 2. Дистанционная команда выключения. Номер телефона: 3");
    QTest::newRow("147 on 6") << quint16(147) << 6 << quint16(0x0302) << QString("Прибор 2. Реле 3. Дистанционная команда останова.");
    // There is no relay here, so the low byte, 2, is the phone number entry and the high byte 3
    // isn't shown.
    QTest::newRow("148 on 2") << quint16(148) << 2 << quint16(0x0302) << QString("Дистанционная команда сброса состояний. Номер телефона: 2");
    // The device comes from the low byte: 0x0302 prints device 2. The seven codes after it are
    // given a plain 2 and have the same form.
    QTest::newRow("149 on 4") << quint16(149) << 4 << quint16(0x0302) << QString("Прибор 2. Соединение по протоколу ContactID установлено.");
    QTest::newRow("150 on 5") << quint16(150) << 5 << quint16(2) << QString("Прибор 2. Ошибка открытия соединения по протоколу ContactID.");
    QTest::newRow("151 on 4") << quint16(151) << 4 << quint16(2) << QString("Прибор 2. Связь по протоколу ContactID потеряна.");
    QTest::newRow("152 on 5") << quint16(152) << 5 << quint16(2) << QString("Прибор 2. Связь по протоколу ContactID восстановлена.");
    QTest::newRow("153 on 4") << quint16(153) << 4 << quint16(2) << QString("Прибор 2. Соединение по протоколу Tarkesh установлено.");
    QTest::newRow("154 on 5") << quint16(154) << 5 << quint16(2) << QString("Прибор 2. Ошибка открытия соединения по протоколу Tarkesh.");
    QTest::newRow("155 on 4") << quint16(155) << 4 << quint16(2) << QString("Прибор 2. Связь по протоколу Tarkesh потеряна.");
    QTest::newRow("156 on 5") << quint16(156) << 5 << quint16(2) << QString("Прибор 2. Связь по протоколу Tarkesh восстановлена.");
    // The form with a device number ends at type 5 for this code; type 6 gives the fallback.
    QTest::newRow("156 on 6") << quint16(156) << 6 << quint16(2) << unknown;
    // The value prints three times: as a decimal number, as a character and in lower-case
    // hexadecimal, so 65 gives 65, A, 41.
    QTest::newRow("6534 A") << quint16(6534) << 3 << quint16(65) << QString("[DEBUG CI] Принят незвестный байт = 65, A, 41");
    // The numbers use all 16 bits, 0x1A3C being 6716, but the character comes from the low byte,
    // 0x3C. The < stays as it is here; escaping belongs to the HTML print.
    QTest::newRow("6534 high byte") << quint16(6534) << 0 << quint16(0x1A3C) << QString("[DEBUG CI] Принят незвестный байт = 6716, <, 1a3c");
}

void tst_JournalMessages::Message()
{
    QFETCH(quint16, code);
    QFETCH(int, type);
    QFETCH(quint16, parameter);
    QFETCH(QString, expected);
    // The type is the second argument and the parameter the third. Both are plain integers, so
    // swapping them would compile and show up only as wrong text.
    QCOMPARE(JournalMessages::Message(code, type, parameter), expected);
}

void tst_JournalMessages::UnknownCodes_data()
{
    QTest::addColumn<quint16>("code");
    // These codes lie at the edges and in the gaps of the known ones: 0 below the first, 9 and 95
    // to 97 inside, 157 just past the last of the main range, 6531 just before the debug codes.
    for (const quint16 code : {0, 9, 95, 96, 97, 157, 6531})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

void tst_JournalMessages::UnknownCodes()
{
    QFETCH(quint16, code);
    // Types 0, 8 and 9 lie outside the known 1 to 7. With the four parameters, which cover zero, a
    // flag, two different bytes and all bits set, each code is tried 40 times.
    for (int type = 0; type <= 9; ++type) {
        for (const quint16 parameter : {0, 1, 0x0A03, 0xFFFF})
            QCOMPARE(JournalMessages::Message(code, type, parameter), QString("Неизвестное сообщение"));
    }
}

void tst_JournalMessages::KindText()
{
    QCOMPARE(JournalMessages::KindText(0), QString("Сведение"));
    QCOMPARE(JournalMessages::KindText(1), QString("Неисправность"));
    QCOMPARE(JournalMessages::KindText(2), QString("Состояние"));
    // A kind without a name gives an empty string, not the fallback used for messages. The print
    // code relies on that to put "Пусто" in the cell.
    QCOMPARE(JournalMessages::KindText(3), QString());
}

// A page bound to no device type shows only the rows that hold for every type.
void tst_JournalMessages::TypeZero()
{
    for (quint16 code = 1; code <= 156; ++code) {
        // The exceptions are the codes up to 156 that Message_data expects to have text on type 0
        // or on types past 7. A new code that holds for all types has to be added here too, or
        // this test fails. The debug codes from 6532 on also have text on type 0 but lie outside
        // the loop.
        const bool everyType = code == 77 || (code >= 127 && code <= 134);
        if (!everyType)
            QCOMPARE(JournalMessages::Message(code, 0, 1), QString("Неизвестное сообщение"));
    }
}

// No application object is created, since these functions work on plain values and strings. A test
// that needs widgets or an event loop would require a different main macro.
QTEST_APPLESS_MAIN(tst_JournalMessages)
#include "tst_JournalMessages.moc"
