#pragma once

#include <QByteArray>
#include <QString>

// What a device tells of itself in its information answer. Each item decoder replaces only what
// its item carries, so an answer without an item keeps what an earlier one told.
class DeviceInfo
{
public:
    void SetType(const QByteArray &data);
    void SetVersion(const QByteArray &data);
    void SetBuild(const QByteArray &data);
    void SetId(const QByteArray &data);
    // A device about to change its type tells both anew; its build and identifier stay.
    void ForgetTypeAndVersion();

    quint16 Type() const { return type; }
    quint16 Version() const { return version; }
    quint32 Build() const { return build; }
    QByteArray Id() const { return id; }

    // "Тип: ППКО. Версия: 2.1. Build: 1a2b": "ошибка" for a type or version out of range, and the
    // build only once the device told one.
    QString Text() const;

private:
    quint16 type = 0;
    quint16 version = 0;
    quint32 build = 0;
    QByteArray id;
};
