// The recorder's point record in the stream form the standard serializer gives it.
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

#include <gtest/gtest.h>

#include "Engine/Serialization/NrbfSerializer.h"
#include "Support/StreamBytes.h"

namespace {

using Engine::KeyCode;
using Tessera::CreativeTracker::InputEventPoint;

// Header, library, the array, a class record with members and types, a second record reusing
// its metadata, a primitive array, a null, the end.
TEST(InputEventPoint, ReadsAHandMadeArrayOfTwoPoints) {
    TestSupport::StreamBytes s;
    s.header(1).library(2, "Tessera, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    s.classArray(1, 2, "Tessera.CreativeTracker.InputEventPoint", 2).ref(3).ref(4);
    s.classWithTypes(3, "Tessera.CreativeTracker.InputEventPoint", {"frame", "keyCodes", "jx", "jy"})
        .u8s({0, 7, 0, 0}).u8s({8, 8, 11, 11}).i32(2);
    s.i32(120).ref(5).f32(0.25f).f32(-0.75f);
    s.classWithId(4, 3).i32(121).null().f32(1.0f).f32(0.0f);
    s.int32Array(5, {97, 273, 32});
    s.end();

    Engine::Nrbf::Result<std::vector<InputEventPoint>> points = Engine::Nrbf::DeserializeArray<InputEventPoint>(s.bytes);
    ASSERT_TRUE(points) << points.error().message;
    ASSERT_EQ(points.value().size(), 2u);
    const InputEventPoint& first = points.value()[0];
    EXPECT_EQ(first.frame, 120);
    EXPECT_EQ(first.keyCodes, (std::vector<KeyCode>{KeyCode::A, KeyCode::UpArrow, KeyCode::Space}));
    EXPECT_EQ(first.jx, 0.25f);
    EXPECT_EQ(first.jy, -0.75f);
    const InputEventPoint& second = points.value()[1];
    EXPECT_EQ(second.frame, 121);
    EXPECT_FALSE(second.keyCodes);
    EXPECT_EQ(second.jx, 1.0f);
    EXPECT_EQ(second.jy, 0.0f);
}

} // namespace
