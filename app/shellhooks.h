#pragma once
// The desktop integration's commands that the start-up ("-x") and the command
// queue ("-x", "-6") run. The editor tools set them before the start-up runs;
// null does nothing.

class QWidget;

struct ShellIntegrationHooks {
    // "-x": removes the desktop entries and restores the browser's source
    // viewer, asking nothing and reporting nothing.
    void (*removeQuietly)(QWidget* owner) = nullptr;
    // "-6": asks whether to add the desktop entries, with the remark that
    // this can be done later, and adds them; no final report.
    void (*offerToAdd)(QWidget* owner) = nullptr;
};

inline ShellIntegrationHooks shellIntegrationHooks;
