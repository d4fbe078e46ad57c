#pragma once

#include "app/ConfigurationOffer.h"
#include "app/tabs/ShownDevice.h"
#include "app/tabs/TabView.h"
#include "model/systemConfiguration.h"
#include "MainWindowForm.h"
// A test including this names the form itself too: the form is generated only for a source that does.
#include "ui_MainWindow.h"

#include <QMainWindow>

// The window as a tab sees it, for a tab driven alone: the window's form on a bare window, and a
// view that says a device of one type is connected, including types no connect reaches.
class StandInView : public TabView
{
public:
    explicit StandInView(deviceConfiguration::Type type, int slot = 0) : type(type), selected(slot)
    {
        SetUpMainWindowForm(form, &host);
    }

    int Mode() const override { return ModeConnected; }
    deviceConfiguration::Type ConnectedType() const override { return type; }
    quint16 ConnectedAddress() const override { return 0; }
    int SelectedDevice() const override { return selected; }
    systemConfiguration& Configuration() override { return configuration; }
    deviceConfiguration* CurrentConfiguration() override { return ShownDevice::Of(configuration, type, selected); }
    statusLineWidget::RequestType PendingRequest() const override { return statusLineWidget::NoRequest; }
    void SetSelectedDevice(int slot) override { selected = slot; }
    // Only a security console before 2.01 keeps no indication panels.
    bool PanelsAvailable(int) const override { return true; }
    bool UiConnected() const override { return true; }
    void CarryEdit() override { offer.Carry(configuration, CurrentConfiguration()); }

    deviceConfiguration::Type type;
    int selected;
    systemConfiguration configuration;
    ConfigurationOffer offer;
    QMainWindow host;
    Ui::MainWindow form;
};
