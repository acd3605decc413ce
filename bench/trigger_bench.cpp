// Server lines per second through the trigger passes, with trigger sets from a single trigger up
// to the thousands of a heavy player's combat set-up. Half of the triggers are plain
// case-insensitive texts, a third regular expressions and the rest whole-word matches; the lines
// are realistic combat and room text of 60-120 characters; about one trigger in a hundred
// (ten at most) matches any of them.
#include "model/Trigger.h"
#include "reactions/TriggerPasses.h"
#include "reactions/TriggerSnapshot.h"

#include "Dice.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// What the lines are made of.
const std::array<const char*, 12> lineMobs = {
    "orc warrior", "cave troll", "giant rat", "black bear", "town guard",    "goblin shaman",
    "young drake", "skeleton",   "grey wolf", "bandit",     "forest spider", "stone golem"};
const std::array<const char*, 10> lineVerbs = {"slashes",     "pierces", "bludgeons", "claws",
                                               "bites",       "misses",  "smites",    "mauls",
                                               "obliterates", "grazes"};
const std::array<const char*, 8> lineParts = {"arm",  "leg",  "head",   "chest",
                                              "back", "side", "throat", "shoulder"};
const std::array<const char*, 8> lineItems = {"a rusty sword",  "a wooden shield",  "some coins",
                                              "a torn map",     "a healing potion", "a candle",
                                              "a leather belt", "an iron key"};
const std::array<const char*, 6> colours = {"\x1b[0m",    "\x1b[1;31m",     "\x1b[0;32m",
                                            "\x1b[1;33m", "\x1b[38;5;208m", "\x1b[0;36m"};

QString serverLine(Dice& dice)
{
    QString line;
    switch (dice.next(5)) {
    case 0:
        line = QStringLiteral("The %1 %2 your %3 with a vicious swing, leaving a deep wound.")
                   .arg(dice.pick(lineMobs), dice.pick(lineVerbs), dice.pick(lineParts));
        break;
    case 1:
        line = QStringLiteral("You %1 the %2's %3 hard. The %2 staggers back, bleeding.")
                   .arg(dice.pick(lineVerbs), dice.pick(lineMobs), dice.pick(lineParts));
        break;
    case 2:
        line = QStringLiteral("%1[HP: %2/%3 SP: %4/200 EXP: %5]%6 The %7 is in awful shape.")
                   .arg(dice.pick(colours))
                   .arg(dice.next(500))
                   .arg(500)
                   .arg(dice.next(200))
                   .arg(dice.next(90000))
                   .arg(QString::fromLatin1(colours[0]), dice.pick(lineMobs));
        break;
    case 3:
        line = QStringLiteral("Lying on the muddy ground here you see %1 and %2 next to a %3.")
                   .arg(dice.pick(lineItems), dice.pick(lineItems), dice.pick(lineMobs));
        break;
    default:
        line = QStringLiteral("%1A %2 arrives from the north, growling at you and your party.%3")
                   .arg(dice.pick(colours), dice.pick(lineMobs), QString::fromLatin1(colours[0]));
        break;
    }
    return line + QStringLiteral("\r\n");
}

// What the triggers look for: names and phrases of a different world, as a player's trigger
// set mostly waits for things that do not happen on this screen.
const std::array<const char*, 24> triggerNames = {
    "Zarthax", "Mirelda",  "Quorthos", "Belisande", "Tharnok",  "Elowen",   "Vexmoor", "Kaldrissa",
    "Ombrath", "Sylvaine", "Grimwald", "Ysolde",    "Draemon",  "Fenwick",  "Ravenna", "Ulthane",
    "Brannoc", "Isolde",   "Morvrak",  "Caelith",   "Thessaly", "Orrindel", "Galdor",  "Nimue"};
const std::array<const char*, 16> triggerThings = {
    "wand of frost",   "ruby amulet",     "cloak of shadows", "dragonbone bow",
    "mithril mail",    "silver chalice",  "obsidian orb",     "scroll of recall",
    "elven longsword", "phoenix feather", "runed gauntlets",  "crystal skull",
    "potion of haste", "tome of lore",    "jade figurine",    "storm pendant"};
const std::array<const char*, 8> triggerVerbs = {"casts",     "summons", "whispers", "shouts",
                                                 "teleports", "flees",   "invokes",  "channels"};

const std::array<const char*, 10> firingPhrases = {
    "awful shape", "staggers back", "from the north", "healing potion", "deep wound",
    "iron key",    "muddy ground",  "cave troll",     "torn map",       "vicious swing"};

Trigger::Fields fieldsFor(TrigSpecifier specifier, TrigMatching matching)
{
    Trigger::Fields fields;
    fields.specifier = specifier;
    fields.matching = matching;
    fields.style = TrigTextStyle(TrigFace{TrigFace::bold}, std::nullopt, std::nullopt);
    return fields;
}

std::shared_ptr<Trigger> makeTrigger(Dice& dice, int index)
{
    const QString name = QString::fromLatin1(dice.pick(triggerNames));
    const QString thing = QString::fromLatin1(dice.pick(triggerThings));
    const QString verb = QString::fromLatin1(dice.pick(triggerVerbs));
    const QString tag = QString::number(index); // keeps the patterns of a large set distinct
    // The odd trigger that does fire: about one in a hundred, each on other lines.
    if (const auto firing = static_cast<std::size_t>(index / 97);
        index % 97 == 96 && firing < firingPhrases.size())
        return std::make_shared<Trigger>(
            QString::fromLatin1(firingPhrases[firing]), std::nullopt,
            fieldsFor(TrigSpecifier::lineContains, TrigMatching::exact));
    switch (index % 6) {
    case 0:
    case 1:
    case 2: // plain, case-insensitive
        return std::make_shared<Trigger>(
            QStringLiteral("%1 %2 %3%4").arg(name, verb, thing, tag), std::nullopt,
            fieldsFor(TrigSpecifier::lineContains, TrigMatching::exact));
    case 3:
        return std::make_shared<Trigger>(QStringLiteral("^%1%2 tells you '(.*)'$").arg(name, tag),
                                         std::nullopt,
                                         fieldsFor(TrigSpecifier::useRegex, TrigMatching::exact));
    case 4:
        return std::make_shared<Trigger>(
            QStringLiteral("(\\w+) %1 (?:a|an|the) %2%3").arg(verb, thing, tag), std::nullopt,
            fieldsFor(TrigSpecifier::useRegex, TrigMatching::wholeLine));
    default: // whole word
        return std::make_shared<Trigger>(
            name + tag, std::nullopt,
            fieldsFor(TrigSpecifier::lineContains, TrigMatching::wholeWord));
    }
}

std::shared_ptr<const TriggerSnapshot> triggerSet(int count)
{
    Dice dice(7);
    std::vector<std::shared_ptr<Trigger>> triggers;
    for (int index = 0; index < count; ++index)
        triggers.push_back(makeTrigger(dice, index));
    return TriggerSnapshot::compile(triggers);
}

std::vector<QString> serverLines()
{
    Dice dice(42);
    std::vector<QString> lines;
    for (int index = 0; index < 1024; ++index)
        lines.push_back(serverLine(dice));
    return lines;
}

void serverLinesThroughTriggers(benchmark::State& state)
{
    const TriggerPasses passes(nullptr, triggerSet(static_cast<int>(state.range(0))));
    const std::vector<QString> lines = serverLines();
    std::size_t next = 0;
    std::int64_t matches = 0;
    for (auto _ : state) {
        TriggerPasses::ServerLine result = passes.processServerLine(lines[next]);
        matches += result.text.size() != lines[next].size();
        benchmark::DoNotOptimize(result);
        next = (next + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["changed"] =
        benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kAvgIterations);
}
BENCHMARK(serverLinesThroughTriggers)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(7000);

// Plain-text triggers alone (the kind canonical equivalence concerns), on three sorts
// of line: the usual ASCII combat text; the same text with accented words in NFC, as servers send
// them; and in decomposed form (e + U+0301), which is not NFC and so has to be normalised first.
enum class Accents { none, composed, decomposed };

std::vector<QString> linesWith(Accents accents)
{
    std::vector<QString> lines = serverLines();
    if (accents == Accents::none)
        return lines;
    const QString word = accents == Accents::composed ? QStringLiteral("caf\u00e9 cr\u00e8me")
                                                      : QStringLiteral("cafe\u0301 cre\u0300me");
    for (QString& line : lines)
        line.insert(line.indexOf(u' ') + 1, word + u' ');
    return lines;
}

std::shared_ptr<const TriggerSnapshot> plainTriggerSet(int count)
{
    Dice dice(7);
    std::vector<std::shared_ptr<Trigger>> triggers;
    for (int index = 0; index < count; ++index) {
        const bool fires =
            index % 97 == 96 && static_cast<std::size_t>(index / 97) < firingPhrases.size();
        const QString name =
            fires ? QString::fromLatin1(firingPhrases[static_cast<std::size_t>(index / 97)])
                  : QStringLiteral("%1 %2 %3%4")
                        .arg(QString::fromLatin1(dice.pick(triggerNames)),
                             QString::fromLatin1(dice.pick(triggerVerbs)),
                             QString::fromLatin1(dice.pick(triggerThings)))
                        .arg(index);
        triggers.push_back(std::make_shared<Trigger>(
            name, std::nullopt, fieldsFor(TrigSpecifier::lineContains, TrigMatching::exact)));
    }
    // One that every line holds, so each line is searched in full at least once.
    triggers.push_back(
        std::make_shared<Trigger>(QStringLiteral("the"), std::nullopt,
                                  fieldsFor(TrigSpecifier::lineContains, TrigMatching::exact)));
    return TriggerSnapshot::compile(triggers);
}

void plainTextTriggers(benchmark::State& state)
{
    const TriggerPasses passes(nullptr, plainTriggerSet(static_cast<int>(state.range(0))));
    const std::vector<QString> lines = linesWith(static_cast<Accents>(state.range(1)));
    std::size_t next = 0;
    for (auto _ : state) {
        TriggerPasses::ServerLine result = passes.processServerLine(lines[next]);
        benchmark::DoNotOptimize(result);
        next = (next + 1) % lines.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(plainTextTriggers)
    ->ArgNames({"triggers", "accents"})
    ->ArgsProduct({{1, 100, 1000},
                   {static_cast<int>(Accents::none), static_cast<int>(Accents::composed),
                    static_cast<int>(Accents::decomposed)}});

// What an edit of a large set costs on the main thread: compiling every trigger anew.
void compilingATriggerSet(benchmark::State& state)
{
    Dice dice(7);
    std::vector<std::shared_ptr<Trigger>> triggers;
    for (int index = 0; index < state.range(0); ++index)
        triggers.push_back(makeTrigger(dice, index));
    for (auto _ : state)
        benchmark::DoNotOptimize(TriggerSnapshot::compile(triggers));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(compilingATriggerSet)->Arg(7000)->Unit(benchmark::kMillisecond);

} // namespace
