#pragma once

#include "state/ReactionsStore.h"
#include "views/eventsWindow/EventsAudio.h"

#include <QStackedWidget>

class MacroViewController;
class TriggerTesterViewController;
class TriggerViewController;

// The events window's right side: the editor pane of the list shown on the left, the trigger pane
// first and the macro pane second.
class DetailsTabViewController : public QStackedWidget {
    Q_OBJECT

public:
    explicit DetailsTabViewController(EventsAudio audio, QWidget* parent = nullptr);
    ~DetailsTabViewController() override;

    void setStore(ReactionsStore* store);

    TriggerViewController& triggerViewController() { return *m_trigger; }
    MacroViewController& macroViewController() { return *m_macro; }

private:
    TriggerViewController* m_trigger;
    TriggerTesterViewController* m_tester;
    MacroViewController* m_macro;
};
