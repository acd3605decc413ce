/*
 * Maps a world's echoCR and echoCmds flags to the three radio buttons and back; noEcho shows on
 * only when neither flag is set.
 */
#include "state/EchoSettings.h"

EchoSettings::Radios EchoSettings::radiosFor(WorldFlags flags)
{
    const bool echoCR = flags.contains(WorldFlags::echoCR);
    const bool echoCmds = flags.contains(WorldFlags::echoCmds);
    return {!echoCR && !echoCmds, echoCR, echoCmds};
}

WorldFlags EchoSettings::flagsAfter(WorldFlags flags, Choice choice)
{
    // Both flags are cleared first, so a world that held both ends with one of them at most.
    flags.remove(WorldFlags::echoCR);
    flags.remove(WorldFlags::echoCmds);
    switch (choice) {
    case Choice::echoCROnly:
        flags.insert(WorldFlags::echoCR);
        break;
    case Choice::echoAll:
        flags.insert(WorldFlags::echoCmds);
        break;
    case Choice::noEcho:
        break;
    }
    return flags;
}
