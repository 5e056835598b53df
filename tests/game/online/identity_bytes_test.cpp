/*
 * Writes player identities to bytes and reads them back, then damages the bytes and expects the
 * reader to refuse them. A single identity and a list differ in their kind byte, so each typed
 * reader accepts just its own kind, while ByteArrayToObject reports which one it found.
 */
#include <gtest/gtest.h>

#include "game/online/identity_bytes.h"

using namespace game;

TEST(IdentityBytes, ASingleIdentityAndAListReadBackAsWhatWasWritten) {
    // Both ends of the 32-bit range are included; the lowest is written as a subtraction because
    // 2147483648 does not fit in a 32-bit int.
    for (std::int32_t id : {0, 1, 7, -1, 2147483647, -2147483647 - 1}) {
        auto single = readSingleIdentity(ObjectToByteArray(SerializedPlayer{id}));
        ASSERT_TRUE(single);
        EXPECT_EQ(single->ID, id);
    }
    IdentityList four{{3}, {1}, {4}, {2}};
    auto list = readIdentityList(ObjectToByteArray(four));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ((*list)[i].ID, four[i].ID);
}

TEST(IdentityBytes, AListOfOneAndASingleIdentityWithTheSameIdAreDifferentKinds) {
    IdentityBytes single = ObjectToByteArray(SerializedPlayer{7});
    IdentityBytes list = ObjectToByteArray(IdentityList{{7}});
    EXPECT_NE(single, list);
    EXPECT_FALSE(readIdentityList(single));
    EXPECT_FALSE(readSingleIdentity(list));
    ASSERT_TRUE(ByteArrayToObject(single));
    EXPECT_TRUE(std::holds_alternative<SerializedPlayer>(*ByteArrayToObject(single)));
    EXPECT_TRUE(std::holds_alternative<IdentityList>(*ByteArrayToObject(list)));
}

TEST(IdentityBytes, BytesOfAnyOtherShapeAreRefused) {
    IdentityBytes single = ObjectToByteArray(SerializedPlayer{5});
    IdentityBytes list = ObjectToByteArray(IdentityList{{1}, {2}});
    IdentityBytes shortSingle(single.begin(), single.end() - 1), longSingle = single;
    longSingle.push_back(0);
    // The bytes run marker, kind, then for a list a count and four bytes per identity.
    IdentityBytes wrongMarker = single, unknownKind = single, countTooBig = list,
                  shortList(list.begin(), list.end() - 1);
    wrongMarker[0] = 0x00;
    unknownKind[1] = 0x03;
    countTooBig[2] = 3;  // says three, holds two
    IdentityBytes fiveSeats{IDENTITY_MARKER, IDENTITY_LIST, 5};
    // 3 + 5 x 4 = 23 bytes agree with the count of five, so the refusal must come from the number
    // of seats. The writer keeps the same limit and answers with no bytes.
    fiveSeats.resize(3 + 5 * 4, 0);
    const IdentityBytes cases[] = {{},          {IDENTITY_MARKER}, shortSingle, longSingle, wrongMarker,
                                   unknownKind, countTooBig,       shortList,   fiveSeats};
    for (const IdentityBytes& bytes : cases) EXPECT_FALSE(ByteArrayToObject(bytes)) << bytes.size();
    EXPECT_TRUE(ObjectToByteArray(IdentityList(5)).empty());
}
