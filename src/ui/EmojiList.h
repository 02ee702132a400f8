#pragma once

// Named emoji for labels and messages, each a single character in UTF-8 with no variation
// selector after it (the label font decides how it looks).
struct EmojiList {
    static constexpr const char* GrinningFace = "\xF0\x9F\x98\x80"; // U+1F600
    static constexpr const char* FaceWithTearsOfJoy = "\xF0\x9F\x98\x82"; // U+1F602
    static constexpr const char* WinkingFace = "\xF0\x9F\x98\x89"; // U+1F609
    static constexpr const char* CryingFace = "\xF0\x9F\x98\xA2"; // U+1F622
    static constexpr const char* LoudlyCryingFace = "\xF0\x9F\x98\xAD"; // U+1F62D
    static constexpr const char* Skull = "\xF0\x9F\x92\x80"; // U+1F480
    static constexpr const char* Alien = "\xF0\x9F\x91\xBD"; // U+1F47D
    static constexpr const char* Man = "\xF0\x9F\x91\xA8"; // U+1F468
    static constexpr const char* Woman = "\xF0\x9F\x91\xA9"; // U+1F469
    static constexpr const char* BabyAngel = "\xF0\x9F\x91\xBC"; // U+1F47C
    static constexpr const char* SantaClaus = "\xF0\x9F\x8E\x85"; // U+1F385
    static constexpr const char* MrsClaus = "\xF0\x9F\xA4\xB6"; // U+1F936
    static constexpr const char* Mage = "\xF0\x9F\xA7\x99"; // U+1F9D9
    static constexpr const char* FlexedBiceps = "\xF0\x9F\x92\xAA"; // U+1F4AA
    static constexpr const char* BackhandIndexPointingLeft = "\xF0\x9F\x91\x88"; // U+1F448
    static constexpr const char* BackhandIndexPointingUp = "\xF0\x9F\x91\x86"; // U+1F446
    static constexpr const char* VictoryHand = "\xE2\x9C\x8C"; // U+270C
    static constexpr const char* ThumbsUp = "\xF0\x9F\x91\x8D"; // U+1F44D
    static constexpr const char* OncomingFist = "\xF0\x9F\x91\x8A"; // U+1F44A
    static constexpr const char* KissMark = "\xF0\x9F\x92\x8B"; // U+1F48B
    static constexpr const char* RedHeart = "\xE2\x9D\xA4"; // U+2764
    static constexpr const char* Zzz = "\xF0\x9F\x92\xA4"; // U+1F4A4
    static constexpr const char* Bomb = "\xF0\x9F\x92\xA3"; // U+1F4A3
    static constexpr const char* GemStone = "\xF0\x9F\x92\x8E"; // U+1F48E
    static constexpr const char* BirthdayCake = "\xF0\x9F\x8E\x82"; // U+1F382
    static constexpr const char* GlobeWithMeridians = "\xF0\x9F\x8C\x90"; // U+1F310
    static constexpr const char* House = "\xF0\x9F\x8F\xA0"; // U+1F3E0
    static constexpr const char* Castle = "\xF0\x9F\x8F\xB0"; // U+1F3F0
    static constexpr const char* Automobile = "\xF0\x9F\x9A\x97"; // U+1F697
    static constexpr const char* GlowingStar = "\xF0\x9F\x8C\x9F"; // U+1F31F
    static constexpr const char* Sparkles = "\xE2\x9C\xA8"; // U+2728
    static constexpr const char* WrappedGift = "\xF0\x9F\x8E\x81"; // U+1F381
    static constexpr const char* Trophy = "\xF0\x9F\x8F\x86"; // U+1F3C6
    static constexpr const char* MilitaryMedal = "\xF0\x9F\x8E\x96"; // U+1F396
    static constexpr const char* SportsMedal = "\xF0\x9F\x8F\x85"; // U+1F3C5
    static constexpr const char* MoneyBag = "\xF0\x9F\x92\xB0"; // U+1F4B0
    static constexpr const char* HeavyDollarSign = "\xF0\x9F\x92\xB2"; // U+1F4B2
};
