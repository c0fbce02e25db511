// The mixer's structures keep the 16-bit layouts that programs and their saved data rely
// on: every field where the 16-bit interface has it.
#include <gtest/gtest.h>

#include <cstddef>

#include "mmsystem.h"

namespace {

struct Field {
    const char* name;
    size_t offset, expected;
};

#define AT(type, field, where) Field{#type "." #field, offsetof(type, field), where}

TEST(MixerLayoutTest, FieldsSitWhereTheSixteenBitInterfaceHasThem) {
    const Field fields[] = {
        AT(MIXERCAPS, wPid, 2),
        AT(MIXERCAPS, vDriverVersion, 4),
        AT(MIXERCAPS, szPname, 6),
        AT(MIXERCAPS, fdwSupport, 38),
        AT(MIXERCAPS, cDestinations, 42),
        AT(MIXERLINE, dwLineID, 12),
        AT(MIXERLINE, dwComponentType, 24),
        AT(MIXERLINE, cControls, 36),
        AT(MIXERLINE, szShortName, 40),
        AT(MIXERLINE, szName, 56),
        AT(MIXERLINE, Target.dwType, 120),
        AT(MIXERLINE, Target.wMid, 128),
        AT(MIXERLINE, Target.vDriverVersion, 132),
        AT(MIXERLINE, Target.szPname, 134),
        AT(MIXERCONTROL, cMultipleItems, 16),
        AT(MIXERCONTROL, szShortName, 20),
        AT(MIXERCONTROL, szName, 36),
        AT(MIXERCONTROL, Bounds, 100),
        AT(MIXERCONTROL, Metrics.cSteps, 124),
        AT(MIXERLINECONTROLS, dwControlID, 8),
        AT(MIXERLINECONTROLS, cbmxctrl, 16),
        AT(MIXERCONTROLDETAILS, cMultipleItems, 12),
        AT(MIXERCONTROLDETAILS, cbDetails, 16),
        AT(MIXERCONTROLDETAILS_LISTTEXT, szName, 8),
    };
    for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
    EXPECT_EQ(sizeof(MIXERLINE), 166u);
    EXPECT_EQ(sizeof(MIXERCONTROL), 148u);
    EXPECT_EQ(sizeof(MIXERCAPS), 46u);
    EXPECT_EQ(sizeof(MIXERCONTROLDETAILS_LISTTEXT), 72u);
    EXPECT_EQ(sizeof(MIXERCONTROLDETAILS_BOOLEAN), 4u);
    // The pointer comes after the 16-bit part of the structures that hold one.
    EXPECT_GE(offsetof(MIXERLINECONTROLS, pamxctrl), 20u);
    EXPECT_GE(offsetof(MIXERCONTROLDETAILS, paDetails), 20u);
}

}  // namespace
