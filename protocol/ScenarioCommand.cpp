/*
 * Keeps the state of one command as parallel arrays indexed by step, with stepIndex marking the
 * step in progress. The constructor gives the arrays a fixed length, and the other methods change
 * only their contents, so a checked step can be used as an index without further tests. Items are
 * appended to a step first and can then be found by type and given new data.
 */
#include "protocol/ScenarioCommand.h"

const QStringList &ScenarioCommand::Captions()
{
    // The position is the command code, so a caption must be added at the place of its enum value.
    // Note that reads go relays 4, areas 5, while writes go areas 11, relays 12.
    static const QStringList captions = {
        QStringLiteral("Нет команды"),
        QStringLiteral("Новый ключ"),
        QStringLiteral("Проверка присутствия"),
        QStringLiteral("Чтение настроек шлейфов"),
        QStringLiteral("Чтение настроек реле"),
        QStringLiteral("Чтение настроек зон"),
        QStringLiteral("Чтение настроек направлений"),
        QStringLiteral("Чтение настроек ключей"),
        QStringLiteral("Чтение состояний шлейфов"),
        QStringLiteral("Чтение ключа"),
        QStringLiteral("Запись настроек шлейфов"),
        QStringLiteral("Запись настроек зон"),
        QStringLiteral("Запись настроек реле"),
        QStringLiteral("Запись настроек направлений"),
        QStringLiteral("Запись настроек ключей"),
        QStringLiteral("Чтение адресов журнала"),
        QStringLiteral("Чтение журнала"),
        QStringLiteral("Чтение времени"),
        QStringLiteral("Запись времени"),
        QStringLiteral("Изменение скорости"),
        QStringLiteral("Чтение доступных приборов"),
        QStringLiteral("Чтение состояний реле"),
        QStringLiteral("Чтение состояний устройства"),
        QStringLiteral("Запросы направлений"),
        QStringLiteral("Чтение режима направлений"),
        QStringLiteral("Установка адреса прибора"),
        QStringLiteral("Сброс адреса прибора"),
        QStringLiteral("Запрос на перезапуск"),
        QStringLiteral("Состояние ПИУ"),
        QStringLiteral("Запись ID"),
        QStringLiteral("Запись настроек ПИУ"),
        QStringLiteral("Сброс адреса ПИУ"),
        QStringLiteral("Авторизация"),
        QStringLiteral("Мониторинг"),
        QStringLiteral("Чтение настроек правил"),
        QStringLiteral("Запись настроек правил"),
        QStringLiteral("Шлюз"),
        QStringLiteral("Чтение сервисных настроек"),
        QStringLiteral("Запись сервисных настроек"),
        QStringLiteral("Чтение смс настроек"),
        QStringLiteral("Запись смс настроек"),
        QStringLiteral("Обновление ПО"),
        QStringLiteral("Передача информации о ПО"),
        QStringLiteral("Перевод в загрузчик"),
    };
    return captions;
}

QString ScenarioCommand::Caption() const
{
    // A negative code, or one of 44 and above, falls back to the first caption instead of failing.
    return Captions().value(command, Captions().first());
}

// All arrays get stepSlots entries at once, so step 0, the fallback of the getters, exists from
// the start.
ScenarioCommand::ScenarioCommand()
    : receivedParts(stepSlots, 0),
      expectedParts(stepSlots, 0),
      partSize(stepSlots, 0),
      partTotal(stepSlots, 0),
      stepObject(stepSlots, 0),
      stepItems(stepSlots)
{
}

// Compares progress as well as shape: two commands built alike differ as soon as one has received
// a part, or after ItemAt has changed its currentItem.
bool ScenarioCommand::operator==(const ScenarioCommand &other) const
{
    return stepIndex == other.stepIndex && stepCount == other.stepCount && receivedParts == other.receivedParts
        && expectedParts == other.expectedParts && retries == other.retries && retryLimit == other.retryLimit
        && partSize == other.partSize && partTotal == other.partTotal && stepObject == other.stepObject
        && done == other.done && multiStep == other.multiStep && command == other.command
        && stepItems == other.stepItems && currentItem == other.currentItem;
}

// Items, expected parts and part sizes are emptied too, so they must be filled in again before the
// command can be reused. A custom retry limit returns to 50.
void ScenarioCommand::Reset()
{
    stepIndex = 0;
    retries = 0;
    done = 0;
    retryLimit = defaultRetryLimit;
    for (QList<packetItem> &items : stepItems)
        items.clear();
    // fill without a size overwrites the values and keeps the array length, which the index checks
    // depend on.
    receivedParts.fill(0);
    expectedParts.fill(0);
    partSize.fill(0);
    partTotal.fill(0);
}

bool ScenarioCommand::SetExpectedParts(int count, int step)
{
    if (!IsStep(step))
        return false;
    expectedParts[step] = count;
    return true;
}

// NextStep has no upper bound, so the index is checked here; a part that arrives past the last
// slot is not counted.
void ScenarioCommand::CountReceivedPart()
{
    if (IsStep(stepIndex))
        ++receivedParts[stepIndex];
}

bool ScenarioCommand::SetPartSize(quint16 value, int step)
{
    if (!IsStep(step))
        return false;
    partSize[step] = value;
    return true;
}

bool ScenarioCommand::SetPartTotal(quint16 value, int step)
{
    if (!IsStep(step))
        return false;
    partTotal[step] = value;
    return true;
}

// A step outside the slots is ignored without a result, unlike the setters that return false.
void ScenarioCommand::SetStepObject(quint16 value, int step)
{
    if (IsStep(step))
        stepObject[step] = value;
}

// Gives 0 for a step outside the slots, whereas the part getters would read step 0.
quint16 ScenarioCommand::GetStepObject(int step) const
{
    return IsStep(step) ? stepObject[step] : 0;
}

// Items go to the end, so the order of calls becomes the order in the frame. The overload without
// a step fills step 0, not the current step.
bool ScenarioCommand::AppendItem(const packetItem &item, int step)
{
    if (!IsStep(step))
        return false;
    stepItems[step].append(item);
    return true;
}

packetItem *ScenarioCommand::FindItem(quint16 type, int step)
{
    // Without this check StepItems would fall back to step 0 and return an item of the wrong step.
    if (!IsStep(step))
        return nullptr;
    // Iterates by reference, so the pointer returned leads into the stored list and edits reach
    // the request. Do not keep it across Reset, which clears the list.
    for (packetItem &item : StepItems(step)) {
        if (item.type == type)
            return &item;
    }
    return nullptr;
}

// Sets length and data together so that they stay in agreement. When the step has no item of this
// type nothing happens; no item is added.
void ScenarioCommand::SetItemData(quint16 type, const QByteArray &bytes, int step)
{
    if (packetItem *item = FindItem(type, step)) {
        item->length = quint16(bytes.size());
        item->data = bytes;
    }
}

packetItem ScenarioCommand::ItemAt(int step, int n)
{
    // Slot keeps this reference valid for a bad step, and the test below then yields an empty item
    // instead of one from step 0. The result is a copy, so changing it does not alter the stored
    // item.
    const QList<packetItem> &items = stepItems[Slot(step)];
    currentItem = IsStep(step) && n >= 0 && n < items.size() ? items.at(n) : packetItem();
    return currentItem;
}
