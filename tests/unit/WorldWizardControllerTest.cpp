/*
 * Tests WorldWizardController, which holds the World being built and edits it from the name, host
 * and port text a wizard collects. worldIsOkay needs a non-blank name and host, and canFinish also
 * needs an accepted port. An address typed into the host field can carry its own port, which takes
 * over from the port field.
 */
#include "state/WorldWizardController.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The steps run on one wizard in order; blank means empty or whitespace only, and a blank in
// either field makes the world not okay.
TEST(WorldWizardController, WorldIsOkayExactlyWhileNameAndHostAreNotBlank)
{
    struct Step {
        const char* what;
        const char* name;
        const char* host;
        bool okay;
    };
    WorldWizardController wizard;
    EXPECT_FALSE(wizard.worldIsOkay());
    for (const Step& step : {
             Step{"a name alone", "Castle", "", false},
             Step{"name and host", "Castle", "castle.example.org", true},
             Step{"the name cleared", "", "castle.example.org", false},
             Step{"a blank name", "   ", "castle.example.org", false},
             Step{"the name again", " Castle ", "castle.example.org", true},
             Step{"a blank host", "Castle", " \t", false},
             Step{"a host alone", "", "castle.example.org", false},
         }) {
        SCOPED_TRACE(step.what);
        wizard.setName(QString::fromUtf8(step.name));
        wizard.setHost(QString::fromUtf8(step.host));
        EXPECT_EQ(wizard.worldIsOkay(), step.okay);
    }
    // The last step cleared the name, so the world's name is empty again.
    EXPECT_EQ(wizard.world()->name(), u""_s);
}

TEST(WorldWizardController, NamesAndHostsAreTrimmed)
{
    WorldWizardController wizard;
    wizard.setName(u"  The Castle \t"_s);
    wizard.setHost(u" castle.example.org  "_s);
    EXPECT_EQ(wizard.world()->name(), u"The Castle"_s);
    EXPECT_EQ(wizard.world()->host(), u"castle.example.org"_s);
}

// Each case uses a fresh wizard, so a refused port leaves telnetPort, and portProblem has text
// exactly when the port is refused.
TEST(WorldWizardController, APortOutsideOneTo65535IsRefusedWithAReason)
{
    struct Case {
        const char* text;
        std::optional<quint32> port;
    };
    for (const Case& c : {
             Case{"23", 23u},
             Case{"1", 1u},
             Case{"65535", 65535u},
             Case{" 4000 ", 4000u},
             Case{"0", std::nullopt},
             Case{"65536", std::nullopt},
             Case{"-23", std::nullopt},
             Case{"23a", std::nullopt},
             Case{"2.5", std::nullopt},
             Case{"", std::nullopt},
             Case{"99999999999999999999", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        WorldWizardController wizard;
        wizard.setName(u"Castle"_s);
        wizard.setHost(u"castle.example.org"_s);
        wizard.setPortText(QString::fromUtf8(c.text));
        EXPECT_EQ(wizard.portProblem().isEmpty(), c.port.has_value());
        EXPECT_EQ(wizard.canFinish(), c.port.has_value());
        // A refused port leaves the one before it.
        EXPECT_EQ(wizard.world()->port(), c.port.value_or(WorldWizardController::telnetPort));
    }
}

// The host field's whole text decides, over the port field's, each time either changes.
TEST(WorldWizardController, AnAddressInTheHostGivesThePortUntilItIsRemoved)
{
    // Each step sets the port field first and then the host field, on the same wizard.
    struct Step {
        const char* host;
        const char* port;
        const char* worldHost;
        quint32 worldPort;
        bool canFinish;
    };
    WorldWizardController wizard;
    wizard.setName(u"Castle"_s);
    for (const Step& step : {
             // An address with a port gives 4000 whatever the port field says.
             // "castle.example.org:" stays whole as the host and keeps 4000, but an empty port
             // field blocks finishing. ":99999" is not split, so the field's 5000 stands.
             Step{"castle.example.org", "23", "castle.example.org", 23, true},
             Step{"telnet://castle.example.org:4000/", "23", "castle.example.org", 4000, true},
             Step{"castle.example.org:4000", "", "castle.example.org", 4000, true},
             Step{"castle.example.org:", "", "castle.example.org:", 4000, false},
             Step{"castle.example.org", "5000", "castle.example.org", 5000, true},
             Step{"castle.example.org:99999", "5000", "castle.example.org:99999", 5000, true},
         }) {
        SCOPED_TRACE(step.host);
        wizard.setPortText(QString::fromUtf8(step.port));
        wizard.setHost(QString::fromUtf8(step.host));
        EXPECT_EQ(wizard.world()->host(), QString::fromUtf8(step.worldHost));
        EXPECT_EQ(wizard.world()->port(), step.worldPort);
        EXPECT_EQ(wizard.canFinish(), step.canFinish);
    }
}

// The world is held by shared_ptr, so it stays valid and editable after the wizard that made it is
// destroyed.
TEST(WorldWizardController, TheWorldOutlivesTheWizardWithoutTellingIt)
{
    std::shared_ptr<World> world;
    {
        WorldWizardController wizard;
        world = wizard.world();
    }
    world->setName(u"Castle"_s);
    EXPECT_EQ(world->name(), u"Castle"_s);
}

} // namespace
