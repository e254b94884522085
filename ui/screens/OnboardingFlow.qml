// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQml

// The onboarding's own state, shared by its steps.
QtObject {
    enum Step {
        Name,
        Share,
        Join
    }

    property int step: OnboardingFlow.Step.Name
    // The code made for sharing: 8 characters, no hyphen.
    property string newCode: ""
    // The join field's text as shown, with its hyphen.
    property string joinCode: ""
    property bool showServer: false
}
