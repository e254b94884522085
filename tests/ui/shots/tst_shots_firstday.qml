// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtTest
import Amarel.Core
import Amarel.Screens
import Amarel.Theme
import "Overflow.js" as Overflow

// Not a test: scripts/screenshots.sh runs it under a display to picture what a new user meets
// on the first day: a relay that cannot be reached, the keyring asking for its password, a
// pairing ended on the other side, the note counter, the relay address asked for, and the
// window as wide as a desktop's.
Item {
    id: top

    width: 1400
    height: 900

    Component {
        id: mainComponent

        Item {
            property alias screen: main

            Backdrop {
                anchors.fill: parent
            }
            MainView {
                id: main

                anchors.fill: parent
            }
        }
    }
    Component {
        id: onboardingComponent

        Item {
            Backdrop {
                anchors.fill: parent
            }
            OnboardingView {
                anchors.fill: parent
            }
        }
    }

    TestCase {
        name: "FirstDayShots"
        when: windowShown

        // Texts that do not fit, gathered over a test and reported after it.
        property var overflows: []

        function shoot(item, name) {
            wait(400);
            grabImage(item).save(rig.shotsDir() + "/" + name + ".png");
            for (const fault of Overflow.overflowing(item, item))
                overflows.push(name + ": " + fault);
        }
        function phone(component) {
            return createTemporaryObject(component, top, { width: 390, height: 844 });
        }
        function connectToAda() {
            AppModel.settings.serverURL = rig.localRelay();
            AppModel.settings.myName = "Bo";
            AppModel.pairing.pair("K7QM2XPA", "b");
            rig.answerPermissions();
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            rig.sendFromRelay('{"t":"welcome","partnerOnline":true}');
            rig.sendFromRelay('{"t":"hello","name":"Ada","tz":"Europe/Paris"}');
            tryCompare(AppModel.pairing, "link", LinkState.Connected, 10000);
        }
        function cleanup() {
            if (AppModel.pairing.paired)
                AppModel.pairing.unpair();
            const found = overflows;
            overflows = [];
            verify(found.length === 0, "Texts that do not fit:\n" + found.join("\n"));
        }

        function test_firstDay() {
            verify(rig.shotsDir() !== "");
            const server = AppModel.settings.serverURL;

            // Nothing listens at the address: the banner says so instead of "Connecting…".
            AppModel.settings.serverURL = "ws://127.0.0.1:1";
            AppModel.settings.myName = "Bo";
            AppModel.pairing.pair("K7QM2XPA", "b");
            rig.answerPermissions();
            tryVerify(() => AppModel.pairing.linkProblem !== "", 10000);
            shoot(phone(mainComponent), "main-relay-unreachable");
            AppModel.pairing.unpair();

            // The keyring asks for its password before it takes the new pairing's secret.
            rig.holdSecretWrites(true);
            AppModel.settings.serverURL = rig.localRelay();
            AppModel.pairing.pair("K7QM2XPA", "b");
            rig.answerPermissions();
            tryCompare(AppModel.pairing, "link", LinkState.Waiting, 10000);
            shoot(phone(mainComponent), "main-saving-secret");
            while (rig.heldSecretWrites() > 0)
                rig.answerSecretWrite(true);
            rig.holdSecretWrites(false);
            AppModel.pairing.unpair();

            connectToAda();
            rig.sendFromRelay('{"t":"bye","id":"B1","store":true}');
            tryCompare(AppModel.pairing, "ended", true, 10000);
            rig.advance(3000);
            shoot(phone(mainComponent), "main-pairing-ended");
            AppModel.pairing.unpair();

            connectToAda();
            rig.receive('{"t":"note","id":"p1","text":"Landed! Dinner at 8?","ts":' + rig.now() + '}');
            AppModel.notes.sendNote("I'll pick you up at the station");
            const view = createTemporaryObject(mainComponent, top, { width: 1400, height: 900 });
            shoot(view, "main-wide");
            const field = findChild(findChild(view, "notesPanel"), "noteField");
            field.text = "A long letter, written on a train. ".repeat(15);
            shoot(view, "notes-counter");
            view.destroy();
            AppModel.pairing.unpair();

            AppModel.settings.serverURL = "";
            shoot(phone(onboardingComponent), "onboarding-server-needed");
            AppModel.settings.serverURL = "ws://relay.example.org";
            const onboarding = phone(onboardingComponent);
            AppModel.settings.myName = "Bo";
            shoot(onboarding, "onboarding-server-invalid");
            AppModel.settings.serverURL = server;
        }
    }
}
