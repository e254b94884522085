// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Amarel.Theme
import Amarel.Core
import Amarel.Present

// The settings sheet: profile, encryption, audio, background, relay, push-to-talk, language, unpairing and version.
// Every control writes the model at once; "Done" only closes the sheet.
Item {
    id: root

    signal done

    readonly property UnpairDialog unpairDialog: unpairDialog
    readonly property TrustKeyDialog trustKeyDialog: trustKeyDialog

    SheetHeader {
        id: header

        anchors.left: parent.left
        anchors.right: parent.right
        //% "Settings"
        title: qsTrId("settings.title")
        //% "Done"
        actionText: qsTrId("common.done")
        onAction: root.done()
    }

    ScrollView {
        id: scroll

        objectName: "settingsScroll"

        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth

        ColumnLayout {
            width: scroll.availableWidth - 32
            x: 16
            spacing: 24

            SettingsProfile {
                Layout.fillWidth: true
                Layout.topMargin: 8
            }
            SettingsEncryption {
                Layout.fillWidth: true
                visible: AppModel.pairing.paired
                onTrustRequested: number => {
                    trustKeyDialog.number = number;
                    trustKeyDialog.open();
                }
            }
            SettingsAudio {
                Layout.fillWidth: true
                onMicPanelRequested: micPanel.open()
            }
            FormSection {
                Layout.fillWidth: true
                //% "Background"
                header: qsTrId("settings.background")
                //% "Keeps the link open while the window is closed, so you hear your partner at once."
                footer: qsTrId("settings.bg.footer")

                FormSwitch {
                    objectName: "backgroundSwitch"
                    //% "Listen in the background"
                    text: qsTrId("settings.bg")
                    checked: AppModel.settings.backgroundListening
                    onToggled: AppModel.settings.backgroundListening = checked
                }
                FormSwitch {
                    objectName: "startAtLoginSwitch"
                    //% "Start at login"
                    text: qsTrId("settings.startAtLogin")
                    checked: StartAtLogin.enabled
                    onToggled: StartAtLogin.enabled = checked
                }
            }
            FormSection {
                Layout.fillWidth: true
                //% "Relay server"
                header: qsTrId("settings.server")
                //% "Both of you must use the same relay. A new address is used from the next launch."
                footer: serverProblem.text !== "" ? "" : qsTrId("settings.server.footer")

                Field {
                    objectName: "serverField"
                    Layout.fillWidth: true
                    Layout.margins: 8
                    placeholderText: Present.serverPlaceholder
                    text: AppModel.settings.serverURL
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    onTextEdited: AppModel.settings.serverURL = text
                }
                Text {
                    id: serverProblem

                    objectName: "serverProblem"
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.bottomMargin: 8
                    visible: text !== ""
                    text: Present.serverProblem(AppModel.settings.serverURL)
                    font.pixelSize: Theme.caption
                    color: Theme.bad
                    wrapMode: Text.Wrap
                }
            }
            SettingsSystem {
                Layout.fillWidth: true
                onUnpairRequested: unpairDialog.open()
            }
            Item {
                implicitHeight: 16
            }
        }
    }

    UnpairDialog {
        id: unpairDialog

        objectName: "unpairDialog"
        onAccepted: {
            AppModel.pairing.unpair();
            root.done();
        }
    }

    TrustKeyDialog {
        id: trustKeyDialog

        objectName: "trustKeyDialog"
    }

    MicModePanel {
        id: micPanel

        objectName: "micModePanel"
    }
}
