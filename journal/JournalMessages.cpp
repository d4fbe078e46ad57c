/*
 * Turns a journal record's code, device type and 16-bit parameter into the message text a user
 * reads. Message builds a Decoder, which looks the code up in the tables first and falls back to
 * the switch in Special for texts that fit no table. Device types are tested as bit sets, so the
 * same code can read differently on a panel and on a console, and the parameter's bytes or bit
 * fields supply the numbers. A decoder left with no text answers with the unknown-message text.
 * KindText names the kind of a record.
 */
#include "journal/JournalMessages.h"

#include "model/deviceConfiguration.h"

namespace {

// Device types as bits: a row of the table names the types it speaks for.
using Types = quint32;
// The type must be 0 to 31, as a larger shift of a 32-bit value is undefined; In checks this
// before it calls Of.
constexpr Types Of(int type) { return Types(1) << type; }
constexpr Types firePanel = Of(deviceConfiguration::FirePanel);
constexpr Types securityPanel = Of(deviceConfiguration::SecurityPanel);
constexpr Types fireConsole = Of(deviceConfiguration::FireConsole);
constexpr Types securityConsole = Of(deviceConfiguration::SecurityConsole);
constexpr Types k35Panel = Of(deviceConfiguration::K35Panel);
constexpr Types panels = deviceConfiguration::panelMask;
constexpr Types consoles = deviceConfiguration::consoleMask;
// Panels that report directions: the K35 is left out, so the direction rows 22 to 30 do not match
// it as a panel.
constexpr Types dirPanels = panels & ~k35Panel;
constexpr Types devices = panels | consoles;
constexpr Types all = ~Types(0);

const char unknownMessage[] = "Неизвестное сообщение";

// Events that name one loop, zone, relay or direction: the panel gives its number, a console the
// device's number in the low byte and the object's in the high byte.
struct ObjectEvent
{
    quint16 code;
    // Consoles need no listing here: Tables tries them for every row when the panel types do not
    // match.
    Types panelTypes;
    const char* object;
    const char* ending;
};

const char loop[] = "Шлейф";
const char zone[] = "Зона";
const char relay[] = "Реле";
const char direction[] = "Направление";

// Each code stands here once: Tables takes the first row with the code and looks no further,
// whatever the device type.
const ObjectEvent objectEvents[] = {
    {13, panels, loop, " \"КОРОТКОЕ ЗАМЫКАНИЕ\"."},
    {14, panels, loop, " \"ОБРЫВ\"."},
    {15, panels, loop, " \"НОРМА\"."},
    {16, panels, loop, " \"ПОЖАР\"."},
    {17, panels, loop, " \"ВНИМАНИЕ\"."},
    {18, panels, relay, " \"НЕИСПРАВНО\"."},
    {19, panels, relay, " \"НОРМА\"."},
    {20, panels, relay, " \"ЗАПУЩЕНО\"."},
    {21, panels, relay, " \"ОСТАНОВЛЕНО\"."},
    {22, dirPanels, direction, " переведено в ручной режим."},
    {23, dirPanels, direction, " переведено в авто режим."},
    {24, dirPanels, direction, " \"ПОПЫТКА ЗАПУСКА\"."},
    {25, dirPanels, direction, " \"ЗАПУЩЕНО\"."},
    {26, dirPanels, direction, " \"ОШИБКА ЗАПУСКА\"."},
    {27, dirPanels, direction, " \"БЛОКИРОВКА\"."},
    {28, dirPanels, direction, " \"ОСТАНОВ\"."},
    {29, dirPanels, direction, " \"НЕИСПРАВНО\"."},
    {30, dirPanels, direction, " \"ВЫКЛЮЧЕНО\"."},
    {35, panels, zone, " \"КОРОТКОЕ ЗАМЫКАНИЕ\"."},
    {36, panels, zone, " \"ОБРЫВ\"."},
    {37, panels, zone, " \"НОРМА\"."},
    {38, panels, zone, " \"ПОЖАР\"."},
    {39, panels, zone, " \"ВНИМАНИЕ\"."},
    {40, panels, loop, " \"ОТКЛЮЧЕН\"."},
    {41, panels, loop, " \"ВКЛЮЧЕН\"."},
    {42, panels, relay, " \"ОТКЛЮЧЕНО\"."},
    {43, panels, relay, " \"ПОДКЛЮЧЕНО\"."},
    {56, panels, loop, " \"ТРЕВОГА КЗ\"."},
    {57, panels, loop, " \"ТРЕВОГА. ОБРЫВ\"."},
    {58, panels, loop, " \"ТРЕВОГА. СРАБОТКА ОДНОГО ДАТЧИКА\"."},
    {59, panels, loop, " \"ТРЕВОГА. СРАБОТКА ДВУХ ДАТЧИКОВ\"."},
    {60, panels, zone, " \"ТРЕВОГА\"."},
    {62, panels, zone, " \"ВКЛЮЧЕНА\"."},
    {63, panels, zone, " \"ОТКЛЮЧЕНА\"."},
    {64, panels, zone, " \"ПОСТАНОВКА НА ОХРАНУ\"."},
    {65, panels, zone, " \"СНЯТИЕ С ОХРАНЫ\"."},
    {78, panels, loop, " \"ТРЕВОГА. НОРМА\""},
    {80, panels, loop, " \"СРАБОТКА ТАМПЕРА\""},
    {81, panels, loop, " \"НОРМА ТАМПЕРА\""},
    {93, panels, loop, " \"СРАБОТКА\""},
};

// Events with one fixed text for a set of types.
struct FixedEvent
{
    quint16 code;
    // A row that does not hold for the type is skipped and the search goes on, so one code can
    // have several rows with different types.
    Types types;
    const char* text;
};

// Code 1 has one row for panels and one for consoles. Codes 46 and 47 are here for consoles only;
// panels get theirs from panelSwitchEvents, where the parameter chooses the text.
const FixedEvent fixedEvents[] = {
    {1, panels, "Включение прибора."},
    {1, consoles, "Включение ВПУ-К70."},
    {2, panels, "Выключение прибора."},
    {2, consoles, "Выключение ВПУ-К70."},
    {44, panels, "Звук отключен."},
    {44, consoles, "ВПУ Звук отключен."},
    {45, devices, "Журнал очищен."},
    {46, consoles, "Изменено время."},
    {47, consoles, "Изменена дата."},
    {49, panels, "Использован неизвестный ключ."},
    {49, consoles, "ВПУ Использован неизвестный ключ."},
    {54, consoles, "Мониторинг включен."},
    {55, consoles, "Мониторинг отключен."},
    {66, devices, "Введён мастерключ."},
    {67, devices, "Введён неверный мастерключ."},
    {68, panels, "Выполнен сброс состояний."},
    {68, consoles, "Отправлена команда сброса состояний."},
    {73, panels, "Попытка подбора ключей. \"ТРЕВОГА ЧУЖОЙ\""},
    {87, panels, "Изменен мастерключ."},
    {100, panels, "Тамперный шлейф \"НЕИСПРАВНОСТЬ\""},
    {103, firePanel, "Адресный шлейф \"ПОЖАР\"."},
    {104, firePanel | securityPanel, "Адресный шлейф \"НОРМА\"."},
    {105, firePanel | securityPanel, "Целостность Адресной петли нарушена (ОБРЫВ)."},
    {106, firePanel | securityPanel, "Целостность Адресной петли ВОССТАНОВЛЕНА."},
    {113, firePanel | securityPanel, "Адресный шлейф \"НЕИСПРАВНОСТЬ\"."},
    {116, firePanel, "Адресный шлейф \"ВНИМАНИЕ\"."},
    {123, firePanel | securityPanel, "Адресный шлейф \"ОТКЛЮЧЕН\"."},
    {125, firePanel | securityPanel, "Адресный шлейф \"ПОДКЛЮЧЕН\"."},
    {144, securityPanel | securityConsole, "Адресный шлейф \"ТРЕВОГА\"."},
    {149, firePanel | securityPanel, "Соединение по протоколу ContactID установлено."},
    {150, dirPanels, "Ошибка открытия соединения по протоколу ContactID."},
    {151, dirPanels, "Связь по протоколу ContactID потеряна."},
    {152, dirPanels, "Связь по протоколу ContactID восстановлена."},
    {153, firePanel | securityPanel, "Соединение по протоколу Tarkesh установлено."},
    {154, dirPanels, "Ошибка открытия соединения по протоколу Tarkesh."},
    {155, dirPanels, "Связь по протоколу Tarkesh потеряна."},
    {156, dirPanels, "Связь по протоколу Tarkesh восстановлена."},
    {6532, all, "[DEBUG CI] Сообщение подтверждено."},
    {6533, all, "[DEBUG CI] Сообщение не подтверждено (-)."},
    {6535, all, "[DEBUG CI] Превышено время ожидания ответа."},
};

// A console reports these for one of its devices: "Прибор " + the low byte + ". " + the text.
const FixedEvent consoleDeviceEvents[] = {
    {72, consoles, "Использован неизвестный ключ. Прибор "},
    {113, fireConsole, "Адресный шлейф \"НЕИСПРАВНОСТЬ\"."},
    {116, fireConsole, "Адресный шлейф \"ВНИМАНИЕ\"."},
    {123, fireConsole, "Адресный шлейф \"ОТКЛЮЧЕН\"."},
    {125, fireConsole, "Адресный шлейф \"ПОДКЛЮЧЕН\"."},
    {149, fireConsole | securityConsole, "Соединение по протоколу ContactID установлено."},
    {150, fireConsole | securityConsole, "Ошибка открытия соединения по протоколу ContactID."},
    {151, fireConsole | securityConsole, "Связь по протоколу ContactID потеряна."},
    {152, fireConsole | securityConsole, "Связь по протоколу ContactID восстановлена."},
    {153, fireConsole | securityConsole, "Соединение по протоколу Tarkesh установлено."},
    {154, fireConsole | securityConsole, "Ошибка открытия соединения по протоколу Tarkesh."},
    {155, fireConsole | securityConsole, "Связь по протоколу Tarkesh потеряна."},
    {156, fireConsole | securityConsole, "Связь по протоколу Tarkesh восстановлена."},
};

// A console reports these with the device's number as the whole parameter.
const FixedEvent consoleNumberEvents[] = {
    {33, consoles, ". Восстановление связи."},
    {34, consoles, ". Потеря связи."},
    {50, consoles, ". Подмена прибора."},
    {103, fireConsole, ". Адресный шлейф \"ПОЖАР\"."},
    {104, fireConsole | securityConsole, ". Адресный шлейф \"НОРМА\"."},
    {105, fireConsole | securityConsole, ". Целостность Адресной петли нарушена (ОБРЫВ)."},
    {106, fireConsole | securityConsole, ". Целостность Адресной петли ВОССТАНОВЛЕНА."},
};

// A console's sensor events: "Прибор " + the low byte + ". Адресный датчик № " + the high byte + the ending.
const FixedEvent consoleSensorEvents[] = {
    {109, fireConsole | securityConsole, " ПОТЕРЯ СВЯЗИ."},
    {110, fireConsole | securityConsole, " СВЯЗЬ ВОССТАНОВЛЕНА."},
    {111, fireConsole, " \"ПОЖАР\"."},
    {112, fireConsole | securityConsole, " \"НОРМА\"."},
    {114, fireConsole, " НЕВЕРНЫЙ ТИП."},
    {115, fireConsole, " ОБНАРУЖЕН ДУБЛИКАТ."},
    {117, fireConsole, " \"ОБРЫВ ТЕПЛОЭЛЕМЕНТА\"."},
    {118, fireConsole, " \"КЗ ТЕПЛОЭЛЕМЕНТА\"."},
    {119, fireConsole, " \"ЗАПЫЛЕНИЕ\"."},
    {120, fireConsole, " \"НЕИСПРАВНОСТЬ В ОПТИЧЕСКОМ ТРАКТЕ\"."},
    {121, fireConsole, " \"НЕИСПРАВНОСТЬ\"."},
    {124, fireConsole | securityConsole, " \"ОТКЛЮЧЕН\"."},
    {126, fireConsole | securityConsole, " \"ПОДКЛЮЧЕН\"."},
    {145, securityConsole, " \"ТРЕВОГА\"."},
};

// A panel's own sensor events: "Адресный датчик № " + the low byte + the ending.
const FixedEvent panelSensorEvents[] = {
    {114, firePanel | securityPanel, ". НЕВЕРНЫЙ ТИП."},
    {124, firePanel | securityPanel, " \"ОТКЛЮЧЕН\"."},
    {126, firePanel | securityPanel, " \"ПОДКЛЮЧЕН\"."},
    {136, securityPanel, " \"ТРЕВОГА\"."},
    {137, securityPanel, " \"ТРЕВОГА\"."},
    {138, securityPanel, " \"ТРЕВОГА. НЕИСПРАВНОСТЬ\"."},
    {139, securityPanel, " \"ТРЕВОГА. НОРМА\"."},
    {140, securityPanel, " \"ТРЕВОГА. ПОТЕРЯ СВЯЗИ\"."},
    {141, securityPanel, " \"ТРЕВОГА. СВЯЗЬ ВОССТАНОВЛЕНА\"."},
    {142, securityPanel, " \"ТРЕВОГА. ПОДМЕНА\"."},
    {143, securityPanel, " \"ТРЕВОГА. ДУБЛИКАТ\"."},
};

// Restart events hold for every type: the text + " Код " + H + ". Код " + L.
const FixedEvent restartEvents[] = {
    {127, all, "Возникла критическая ошибка. Перезапуск прибора."},
    {128, all, "Прибор был перезапущен. Причина - IWDG."},
    {129, all, "Прибор был перезапущен. Причина - Software Reset."},
    {130, all, "Прибор был перезапущен. Причина - потеря питания."},
    {131, all, "Прибор был перезапущен. Причина - Hardware Reset."},
    {132, all, "Прибор был перезапущен. Причина - Option Bytes."},
    {133, all, "Запрос на перезапуск прибора."},
    {134, all, "Запрос на перевод в загрузчик."},
};

// Panel events with an on/off parameter: P = 0, P = 1, anything else the default (or the third
// text when there is one, for any other value).
struct SwitchEvent
{
    quint16 code;
    const char* zero;
    const char* one;
    // Null means no text for other values. With code 4 a parameter of 2 therefore ends as the
    // unknown message, while code 8 has a third text and shows it for 2.
    const char* otherwise;
};

const SwitchEvent panelSwitchEvents[] = {
    {4, "Отсутствует основное питание.", "Основное питание восстановлено.", nullptr},
    {5, "Отсутствует резервное питание.", "Резервное питание восстановлено.", nullptr},
    {6, "Отсутствует аккумуляторная батарея (АКБ).", "Подключена аккумуляторная батарея (АКБ).", nullptr},
    {7, "Низкий заряд аккумуляторной батареи (АКБ).", "Заряд аккумуляторной батареи восстановлен (АКБ).", nullptr},
    {8, "Ethernet кабель не подключен.", "Ethernet кабель восстановлен.", "Ethernet кабель восстановлен."},
    {10, "Корпус устройства вскрыт.", "Целостность корпуса восстановлена.", "Целостность корпуса восстановлена."},
    {11, "Ошибка памяти EEPROM.", "Память EEPROM восстановлена.", nullptr},
    {12, "Ошибка микросхемы Ethernet.", "Микросхема Ethernet восстановлена.", nullptr},
    {46, "Изменено время.", "Синхронизировано время с ВПУ-К70.", "Синхронизировано время с ВПУ-К70."},
    {47, "Изменена дата.", "Синхронизирована дата с ВПУ-К70.", "Синхронизирована дата с ВПУ-К70."},
    {74, "Прибор \"ТРЕВОГА ВСКРЫТИЕ\"", "Прибор \"ТРЕВОГА ЗАКРЫТИЕ\"", "Прибор \"ТРЕВОГА ЗАКРЫТИЕ\""},
    {86, "Начато тестирование каналов связи c ПЦН.", "Завершено тестирование каналов связи c ПЦН.",
     "Завершено тестирование каналов связи c ПЦН."},
    {88, "Состояние: ТРЕВОГА.", "Состояние: СБРОС ТРЕВОГИ.", "Состояние: СБРОС ТРЕВОГИ."},
    {89, "Состояние: ЭКСТРЕННЫЙ ВЫЗОВ.", "Состояние: СБРОС ЭКСТРЕННОГО ВЫЗОВА.", "Состояние: СБРОС ЭКСТРЕННОГО ВЫЗОВА."},
    {90, "Состояние: ПОЖАР.", "Состояние: СБРОС ПОЖАРА.", "Состояние: СБРОС ПОЖАРА."},
    {91, "Состояние: ВНИМАНИЕ.", "Состояние: СБРОС ВНИМАНИЯ.", "Состояние: СБРОС ВНИМАНИЯ."},
    {92, "Состояние: НЕИСПРАВНОСТЬ.", "Состояние: СБРОС НЕИСПРАВНОСТИ.", "Состояние: СБРОС НЕИСПРАВНОСТИ."},
};

// Console events of one of its devices with an on/off low byte: "Прибор " + H + the text.
const SwitchEvent consoleSwitchEvents[] = {
    {4, ". Нет сети 220В.", ". Восстановление сети 220В.", nullptr},
    {6, ". Отсутствует аккумуляторная батарея (АКБ).", ". Подключена аккумуляторная батарея (АКБ).", nullptr},
    {7, ". Низкий заряд аккумуляторной батареи (АКБ).", ". Заряд аккумуляторной батареи восстановлен (АКБ).",
     nullptr},
    {73, ". Попытка подбора ключей. \"ТРЕВОГА ЧУЖОЙ\"", ". Сброс \"ТРЕВОГА ЧУЖОЙ\"", nullptr},
    {74, "\"ТРЕВОГА ВСКРЫТИЕ\"", "\"ТРЕВОГА ЗАКРЫТИЕ\"", nullptr},
};

// Numbered texts chosen by the whole parameter from 1 on.
struct ChoiceEvent
{
    quint16 code;
    Types types;
    // Parameter 1 picks choices[0] and 6 picks choices[5]; a null entry or a parameter outside 1
    // to 6 falls to otherwise, and to no text if that is null too.
    const char* choices[6];
    const char* otherwise;
};

// For code 31 parameter 5 meets a null and ends as the unknown message; for code 77 parameter 0
// gives the error text.
const ChoiceEvent choiceEvents[] = {
    {31, panels,
     {"Модуль ЗВ-40 подключен.", "Модуль ЛТ-5 подключен.", "Модуль RI-DAD подключен.", "Модуль RI-RIZIR подключен.",
      nullptr, nullptr},
     nullptr},
    {32, panels,
     {"Модуль ЗВ-40 отключен.", "Модуль ЛТ-5 отключен.", "Модуль RI-DAD отключен.", "Модуль RI-RIZIR отключен.",
      nullptr, nullptr},
     nullptr},
    {77, all,
     {"Тип прибора изменен на \"ППКИУ Пожарный\".", "Тип прибора изменен на \"ППКО Охранный\".",
      "Тип прибора изменен на \"ППКИУ Комбинированный\".", "Тип прибора изменен на \"ВПУ-К70 Пожарная\".",
      "Тип прибора изменен на \"ВПУ-К70 Охранная\".", "Тип прибора изменен на \"ВПУ-К70 Комбинированная\"."},
     "Ошибка изменения типа прибора."},
};

// Indication panels: numbers up to 6 are base panels, the rest automatic panels counted from 7.
QString IndicationPanel(uint number)
{
    // Number 6 is the last base panel, and 7 becomes automatic panel 1.
    return number <= 6 ? "ПИУ-Базовая " + QString::number(number) : "ПИУ-Автоматика " + QString::number(number - 6);
}

// The sensor type named by the high byte; the fire-only form names no security sensor.
QString SensorType(uint high, bool withSecurity)
{
    // The values are single bits but compared whole, so a byte with two bits set, such as 3, names
    // no sensor. The caller then prints its message with the type left blank.
    switch (high) {
    case 1: return "\"Дымовой\"";
    case 2: return "\"Тепловой\"";
    case 4: return "\"Ручной\"";
    case 8: return "\"Линейный\"";
    case 16: return "\"Пламени\"";
    case 128: return withSecurity ? "\"Охранный\"" : QString();
    default: return QString();
    }
}

// Holds one record's code, type and parameter while its text is built. Its methods only read them,
// so Message can be called again with the same result.
class Decoder
{
public:
    Decoder(quint16 code, int type, quint16 parameter) : code(code), type(type), p(parameter) {}

    QString Message() const;

private:
    // A type outside 0 to 31 belongs to no set, and the range test must come first, as it guards
    // the shift.
    bool In(Types types) const { return type >= 0 && type < 32 && (types & Of(type)) != 0; }
    static QString N(uint value) { return QString::number(value); }
    // For 0x0503, L gives 3 and H gives 5.
    uint L() const { return p & 0xFFu; }
    uint H() const { return p >> 8; }
    // Both ends are included: Bits(6, 10) is five bits wide, so it shifts by 6 and masks with
    // 0x1F.
    uint Bits(int first, int last) const { return (p >> first) & ((1u << (last - first + 1)) - 1); }

    // True means the code has been dealt with, even if text is left empty; Special is then not
    // asked.
    bool Tables(QString& text) const;
    QString Special() const;
    QString ConsoleCase() const;
    QString ConsoleKey() const;

    quint16 code;
    int type;
    uint p;
};

// Goes through the tables in a fixed order and builds the text by the first row that fits. Apart
// from the first and the restart table, a row must match both the code and the type, so a code can
// pass over one table and be found in a later one: 113 is a fixed text for a fire panel and a
// per-device text for a fire console.
bool Decoder::Tables(QString& text) const
{
    for (const ObjectEvent& row : objectEvents) {
        if (row.code != code)
            continue;
        // For code 16 with parameter 0x0503 a panel reports loop 1283, while a console reports
        // loop 5 of device 3.
        if (In(row.panelTypes))
            text = row.object + QStringLiteral(" ") + N(p) + row.ending;
        else if (In(consoles))
            text = "Прибор " + N(L()) + ". " + row.object + " " + N(H()) + row.ending;
        // Returned even when neither a panel nor a console fits, so such a type gets the unknown
        // message.
        return true;
    }
    for (const FixedEvent& row : fixedEvents) {
        if (row.code == code && In(row.types)) {
            text = row.text;
            return true;
        }
    }
    for (const FixedEvent& row : consoleDeviceEvents) {
        if (row.code == code && In(row.types)) {
            // The text of code 72 already ends with the word for the device, so the number goes
            // after it; the others put device and number in front.
            text = code == 72 ? row.text + N(L()) + "." : "Прибор " + N(L()) + ". " + row.text;
            return true;
        }
    }
    for (const FixedEvent& row : consoleNumberEvents) {
        if (row.code == code && In(row.types)) {
            text = "Прибор " + N(p) + row.text;
            return true;
        }
    }
    for (const FixedEvent& row : consoleSensorEvents) {
        if (row.code == code && In(row.types)) {
            // With 0x0703 this is sensor 7 of device 3.
            text = "Прибор " + N(L()) + ". Адресный датчик № " + N(H()) + row.text;
            return true;
        }
    }
    for (const FixedEvent& row : panelSensorEvents) {
        if (row.code == code && In(row.types)) {
            text = "Адресный датчик № " + N(L()) + row.text;
            return true;
        }
    }
    for (const FixedEvent& row : restartEvents) {
        // No type test, so a restart is reported for a type outside 0 to 31 as well.
        if (row.code == code) {
            // 0x0201 reads as code 2, then code 1: the high byte comes first.
            text = row.text + QStringLiteral(" Код ") + N(H()) + ". Код " + N(L());
            return true;
        }
    }
    for (const SwitchEvent& row : panelSwitchEvents) {
        if (row.code == code && In(panels)) {
            if (p <= 1 || row.otherwise)
                text = p == 0 ? row.zero : p == 1 ? row.one : row.otherwise;
            return true;
        }
    }
    for (const SwitchEvent& row : consoleSwitchEvents) {
        if (row.code == code && In(consoles)) {
            // Here the high byte is the device and the low byte the switch, the reverse of the
            // sensor and loop rows: 0x0300 is device 3 with the first text, and each non-zero low
            // byte takes the second.
            text = "Прибор " + N(H()) + (L() == 0 ? row.zero : row.one);
            return true;
        }
    }
    for (const ChoiceEvent& row : choiceEvents) {
        if (row.code == code && In(row.types)) {
            // The bounds are tested before the entry is read, as parameter 0 or 7 would index
            // outside the six entries.
            const char* choice = (p >= 1 && p <= 6) ? row.choices[p - 1] : nullptr;
            if (choice || row.otherwise)
                text = choice ? choice : row.otherwise;
            return true;
        }
    }
    return false;
}

// Splits code 10 of a console by its high byte. Zero means the console's own case; 1 to 30 is a
// device, 201 to 206 a base indication panel and 207 to 221 an automatic one. Other values give no
// text. 0xCA00 has high byte 202 and low byte 0, so it reports base panel 2 as opened.
QString Decoder::ConsoleCase() const
{
    const char* opened = ". Корпус устройства вскрыт.";
    const char* closed = ". Целостность корпуса восстановлена.";
    const char* ending = L() == 0 ? opened : closed;
    if (p == 0)
        return "ВПУ Корпус устройства вскрыт.";
    if (p <= 255)
        return "ВПУ Целостность корпуса восстановлена.";
    if (H() >= 1 && H() <= 30)
        return "Прибор " + N(H()) + ending;
    if (H() >= 201 && H() <= 206)
        return "ПИУ-Базовая " + N(H() - 200) + ending;
    if (H() >= 207 && H() <= 221)
        return "ПИУ-Автоматика " + N(H() - 206) + ending;
    return {};
}

// A fire console gives only the key number, in the low byte. Other consoles pack three values: the
// key in bits 0 to 7, the owner's kind in bits 8 to 11 and the device in bits 12 to 15. 0x3105 is
// key 5 of kind 1, the second owner, at device 3.
QString Decoder::ConsoleKey() const
{
    static const char* const owners[] = {"\"ХОЗЯИН\"", "\"ГЗ\"", "\"МОНТЕР\""};
    if (In(fireConsole))
        return "ВПУ Использован ключ № " + N(L()) + ".";
    const uint kind = Bits(8, 11);
    // Four bits can hold up to 15, but owners has three entries.
    if (kind > 2)
        return {};
    return QStringLiteral("ВПУ Использован ключ ") + owners[kind] + " № " + N(L()) + ". Прибор " + N(Bits(12, 15)) + ".";
}

// Rows whose pieces follow no common pattern.
QString Decoder::Special() const
{
    const bool panel = In(panels);
    const bool console = In(consoles);
    // Reached only when no table settled the code, so a case here may cover just the types that
    // the tables leave out: code 10 on a panel is answered by panelSwitchEvents, on a console
    // here. A case that returns an empty string ends as the unknown message.
    switch (code) {
    case 3:
        if (In(devices) && p <= 1)
            return p == 0 ? "Тест завершен с ошибками." : "Тест завершен без ошибок.";
        return {};
    case 10:
        return console ? ConsoleCase() : QString();
    case 48:
        return console ? ConsoleKey() : QString();
    case 51:
    case 52:
    case 53: {
        static const char* const endings[] = {". Восстановление связи.", ". Потеря связи.", ". Подмена ПИУ."};
        // The three codes are consecutive, so code minus 51 indexes the endings: 52 takes the
        // second.
        return console ? IndicationPanel(p) + endings[code - 51] : QString();
    }
    case 61:
        if (panel)
            return "Ошибка постановки на охрану. Зона " + N(p) + ". Шлейфа не в норме.";
        if (console)
            return "Прибор " + N(L()) + ". Зона " + N(H()) + "." + "Ошибка постановки на охрану. Шлейфа не в норме.";
        return {};
    case 69:
    case 70:
    case 71: {
        static const char* const owners[] = {"\"ХОЗЯИН\"", "\"ГЗ\"", "\"МОНТЕР\""};
        const QString key = QStringLiteral("Использован ключ ") + owners[code - 69] + " № ";
        if (panel)
            return key + N(p) + ".";
        // Here the key is in the high byte and the device in the low one, unlike code 48, where
        // the low byte is the key.
        if (console)
            return key + N(H()) + ". Прибор " + N(L()) + ".";
        return {};
    }
    case 75:
    case 76: {
        const char* ending = code == 75 ? " \"ЭКСТРЕННЫЙ ВЫЗОВ\"" : " \"ПРИНУЖДЕНИЕ\"";
        // Code 75 holds for all panels, 76 only for those with directions; the K35 gets 76 further
        // down, with a zone instead of a loop.
        if (In(code == 75 ? panels : dirPanels))
            return "Шлейф " + N(p) + ending;
        // Three numbers share the 16 bits: six for the device, five for the zone, five for the
        // loop. 4163 is 3 + 1 * 64 + 2 * 2048, so device 3, zone 1, loop 2.
        if (console)
            return "Прибор " + N(Bits(0, 5)) + ". Зона " + N(Bits(6, 10)) + ". Шлейф " + N(Bits(11, 15)) + ending;
        if (code == 76 && In(k35Panel))
            return "Зона " + N(p) + ending;
        return {};
    }
    case 79:
        if (!panel)
            return {};
        switch (p) {
        case 0: return "Связь с ПЦН потеряна.";
        case 1: return "Связь с ПЦН восстановлена.";
        case 2: return "Связь с ПЦН установлена.";
        default: return "Ошибка кода сообщения.";
        }
    case 82:
    case 83:
    case 84: {
        static const char* const endings[] = {". Корпус вскрыт.", ". Нет связи с ПЦН.",
                                              ". Превышен таймаут ответа от ПЦН."};
        return panel ? "Ошибка постановки на охрану. Зона " + N(p) + endings[code - 82] : QString();
    }
    case 85:
        if (!panel)
            return {};
        // The low byte tells fault from normal and the high byte is the channel: 0x0200 is a fault
        // of channel 2.
        return (L() == 0 ? "Неисправность канала связи с ПЦН №" : "Норма канала связи с ПЦН №") + N(H()) + ".";
    case 94:
        // The high byte is the indication panel, so 0x0804 is key 4 at automatic panel 2.
        return console ? IndicationPanel(H()) + ". Использован ключ № " + N(L()) + "." : QString();
    case 98:
        return console ? IndicationPanel(p) + ". Использован неверный ключ." : QString();
    case 99:
        return panel ? "Зона " + N(p) + " \"ПРИНУЖДЕНИЕ\"" : QString();
    case 101:
    case 102:
        if (!panel)
            return {};
        return "Светодиод TouchMemory Канал №" + N(p) + (code == 101 ? " \"НЕИСПРАВНОСТЬ\"." : " \"НОРМА\".");
    case 107:
    case 108: {
        const char* ending = code == 107 ? ".\"КЗ\"." : ".\"НОРМА\".";
        // A fire panel passes the arm's number as the whole parameter; a console puts the device
        // in the low byte and the arm in the high one.
        if (In(firePanel))
            return "Адресный шлейф. Плечо № " + N(p) + ending;
        if (In(fireConsole | securityConsole))
            return "Прибор " + N(L()) + ". Адресный шлейф. Плечо № " + N(H()) + ending;
        return {};
    }
    case 109:
    case 110:
    case 112:
        // Fire and security consoles have been served by consoleSensorEvents before this point.
        // For a panel the high byte is the sensor type: 0x0205 is heat sensor 5.
        if (!In(firePanel | securityPanel))
            return {};
        return "Адресный датчик № " + N(L()) + ". Тип: " + SensorType(H(), true)
               + (code == 109 ? ". ПОТЕРЯ СВЯЗИ." : code == 110 ? ". СВЯЗЬ ВОССТАНОВЛЕНА." : ". \"НОРМА\".");
    case 111:
        return In(firePanel) ? "Адресный датчик № " + N(L()) + ". Тип: " + SensorType(H(), false) + ". \"ПОЖАР\"."
                         : QString();
    case 115:
        return In(firePanel | securityPanel)
                   ? "Адресный датчик № " + N(L()) + ". Тип: " + SensorType(H(), false) + ". ОБНАРУЖЕН ДУБЛИКАТ."
                   : QString();
    case 117:
    case 118: {
        if (!In(firePanel))
            return {};
        // The panel uses one code for two faults and tells them apart by the sensor type in the
        // high byte, 1 for smoke or 2 for heat. A fire console has separate codes for them, 117 to
        // 120 in consoleSensorEvents.
        const char* smoke = code == 117 ? ". Тип: \"Дымовой\". \"ЗАПЫЛЕНИЕ\"."
                                        : ". Тип: \"Дымовой\". \"НЕИСПРАВНОСТЬ В ОПТИЧЕСКОМ ТРАКТЕ\".";
        const char* heat = code == 117 ? ". Тип: \"Тепловой\". \"ОБРЫВ ТЕПЛОЭЛЕМЕНТА\"."
                                       : ". Тип: \"Тепловой\". \"КЗ ТЕПЛОЭЛЕМЕНТА\".";
        if (H() == 1)
            return "Адресный датчик № " + N(L()) + smoke;
        if (H() == 2)
            return "Адресный датчик № " + N(L()) + heat;
        return {};
    }
    case 122:
        if (In(firePanel | securityPanel))
            return p == 0 ? "Режим наладки адресных датчиков отключен." : "Режим наладки адресных датчиков включен.";
        // Bit 8 alone tells on from off, so 0x0103 is device 3 with the mode on and 0x0203 device
        // 3 with it off.
        if (In(fireConsole))
            return "Прибор №" + N(L())
                   + ((p & 0x100u) ? ". Режим наладки адресных датчиков включен."
                                   : ". Режим наладки адресных датчиков отключен.");
        return {};
    case 135:
        return In(securityPanel) ? "Ошибка постановки на охрану. Зона " + N(p) + ". Датчики не в норме." : QString();
    case 146:
    case 147:
        // The same bytes mean different things: on a panel the low byte is the relay and the high
        // byte the phone, on a console the low byte is the device and the high byte the relay.
        if (panel)
            return "Реле " + N(L())
                   + (code == 146 ? ". Дистанционная команда запуска. Номер телефона: "
                                  : ". Дистанционная команда выключения. Номер телефона: ")
                   + N(H());
        if (console)
            return "Прибор " + N(L()) + ". Реле " + N(H())
                   + (code == 146 ? ". Дистанционная команда запуска." : ". Дистанционная команда останова.");
        return {};
    case 148:
        return panel ? "Дистанционная команда сброса состояний. Номер телефона: " + N(L()) : QString();
    case 6534:
        // Prints the value in decimal, the low byte as a character, then the value in hexadecimal:
        // 65 gives "65, A, 41".
        return "[DEBUG CI] Принят незвестный байт = " + N(p) + ", " + QChar(ushort(L())) + ", "
               + QString::number(p, 16);
    default:
        return {};
    }
}

QString Decoder::Message() const
{
    QString text;
    if (!Tables(text))
        text = Special();
    return text.isEmpty() ? QString(unknownMessage) : text;
}

}

namespace JournalMessages {

QString Message(quint16 code, int deviceType, quint16 parameter)
{
    return Decoder(code, deviceType, parameter).Message();
}

QString KindText(int kind)
{
    // Unlike Message, an unlisted kind gives an empty string, with no fallback text.
    switch (kind) {
    case 0: return "Сведение";
    case 1: return "Неисправность";
    case 2: return "Состояние";
    default: return {};
    }
}

}
