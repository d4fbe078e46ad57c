#include "FuzzItems.h"

#include "model/ByteReader.h"
#include "model/DeviceInfoText.h"
#include "model/deviceConfiguration.h"
#include "model/serviceSettings.h"

#include <cstdlib>

namespace {

enum Selector { ServiceState, Calibration, Identity, Version, Clock, ServiceWord, Modules, WrittenIdentity, selectorCount };

constexpr int macSize = 6;
constexpr int widestRead = 4;

// The encoders' items keep their sizes whatever the decoders took in.
const struct
{
    int task;
    int size;
} writeItems[] = {{10, 4}, {11, macSize}, {12, 4}, {13, 4}, {14, 24}, {16, 2}};

// How the service page writes a device time: an invalid date (the format's 29 February 2100) stays empty.
QString Shown(DeviceTime time)
{
    return serviceSettings::DeviceTimeToDateTime(time).toString("dd.MM.yyyy hh:mm:ss");
}

// The page reads module blocks and single values with the bounded reader at fixed offsets; any
// offset of any length reads.
void ReadEverywhere(const QByteArray &data)
{
    const ByteReader bytes(data);
    for (int offset = 0; offset <= data.size() + widestRead; ++offset) {
        bytes.U8At(offset);
        bytes.U16At(offset);
        bytes.U32At(offset);
    }
}

void ShowValues(const serviceSettings &service, int type)
{
    const float coefficients[] = {service.GetKxxK(), service.GetZV40K(), service.GetAkbK()};
    for (float k : coefficients) {
        for (quint16 i = 0; i <= serviceSettings::inputCount; ++i)
            service.ScaleInput(k, i);
        service.ScaleAkb(k);
        service.ScalePower(k);
        service.ScaleReserve(k);
    }
    for (int i = 0; i < serviceSettings::inputCount; ++i)
        service.GetValue(i);
    Shown(service.GetDevTimeDate());
    Shown(service.GetFirmDate());
    DeviceInfoText::VersionNumber(type, service.GetVersion().firmwareVersion);
    DeviceInfoText::VersionNumber(type, service.GetVersion().bootloaderVersion);
    if (service.GetMac().size() != macSize)
        std::abort();
    for (const auto &item : writeItems) {
        if (service.GetWriteItem(item.task).data.size() != item.size)
            std::abort();
    }
}

}

// The device type from the first byte, then the service answers item by item: state and calibration,
// identity, versions, clock, service word, modules and the values a write gives back; then what the
// service page shows of them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int type = data[0] % deviceConfiguration::typeCount;
    deviceConfiguration device;
    serviceSettings &service = *device.GetServiceSettings();
    for (const FuzzItem &item : SplitItems(data + 1, size - 1)) {
        switch (item.selector % selectorCount) {
        case ServiceState: service.DecodeState(item.data); break;
        case Calibration: service.DecodeCalibration(item.data); break;
        case Identity: device.ParseIdentity(item.data); break;
        case Version: device.ParseVersion(item.data); break;
        case Clock:
            // The read of the service data takes exactly four bytes; the page's clock answer any.
            if (!device.ParseServiceTime(item.data))
                service.SetDevTimeDate(ByteReader(item.data).U32At(0));
            break;
        case ServiceWord: device.ParseServiceWord(item.data); break;
        case Modules: ReadEverywhere(item.data); break;
        default: {
            // What a MAC, serial number or date write gives back, taken in as the page takes it.
            serviceSettings::IdentityStruct identity = service.GetIdentity();
            identity.mac = item.data.left(macSize).leftJustified(macSize, '\0');
            identity.serialNumber = ByteReader(item.data).U32At(0);
            identity.date = ByteReader(item.data).U32At(0);
            service.SetIdentity(identity);
            break;
        }
        }
        service.ScaleState();
    }
    ShowValues(service, type);
    return 0;
}
