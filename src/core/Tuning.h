#pragma once
// The named constants of the balance formulas: the growth rates of the hero and the companions
// and the level where their rule switches, the monsters' floor factors, the coin factors and the
// reward video's coin prize. Every formula reads them from the one tuning in use, whose defaults
// are the game's own values, so the game played under the defaults is the game bit for bit.
//
// A designer tries another balance in the simulator with a JSON file of some of these names
// ("kestrune-headless balance --tuning FILE"). A saved game played under another tuning is
// marked in its store (kStoreMark) and the game never loads it.
#include <cstdint>
#include <string>
#include <vector>

class Tuning {
 public:
  enum Name {
    GrowthSwitchLevel,
    HeroStatRate,
    HeroStatLate,
    HeroStatEvery100,
    HeroStatEvery10,
    HeroPriceRate,
    HeroPriceLate,
    HeroPriceEvery100,
    HeroPriceEvery10,
    CompanionHPRate,
    CompanionHPLate,
    CompanionHPEvery100,
    CompanionHPEvery10,
    CompanionAttackRate,
    CompanionAttackLate,
    CompanionAttackEvery100,
    CompanionAttackEvery10,
    CompanionPriceRate,
    CompanionPriceLate,
    CompanionPriceEvery100,
    CompanionPriceEvery10,
    MagicPriceFactor,
    SummonPriceFactor,
    MonsterFloorFactor,
    MonsterEvery5Factor,
    MonsterEvery10Factor,
    MonsterTowerTopFactor,
    MonsterCoinFactor,
    GoldenCoinFactor,
    VideoPrizeFactor,
    VideoPrizeWithoutCompanion,
    kNameCount
  };

  struct Entry {
    const char* name;
    double defaultValue;
    double min, max;
    bool whole;  // a whole number
    const char* meaning;
  };
  static const Entry& entry(Name n);
  static const char* nameOf(Name n) { return entry(n).name; }

  // The defaults: the game as it is.
  Tuning();

  double get(Name n) const { return values_[n]; }
  float getFloat(Name n) const { return static_cast<float>(values_[n]); }
  int getInt(Name n) const { return static_cast<int>(values_[n]); }
  // False (and `error` says why) when the value is out of the name's range or not whole where it
  // must be; the tuning is unchanged then.
  bool set(Name n, double value, std::string& error);

  // A free text that says what the tuning tries (the file's "about"), empty for the defaults.
  const std::string& about() const { return about_; }

  // Reads a JSON object of names and numbers (and an optional "about" text). False, with one
  // sentence in `error`, for text that is not such an object, an unknown name, a value that is
  // not a number or one out of range; `out` is untouched then.
  static bool fromJson(const std::string& text, Tuning& out, std::string& error);

  // The values that differ from the defaults, as "name=value" joined by ", "; empty when none.
  // It names the tuning in the summaries and in the mark of a saved game.
  std::string changes() const;
  bool isDefault() const { return changes().empty(); }

  // The tuning as a JSON object of its changed values and its "about" text, which fromJson reads
  // back as this tuning.
  std::string toJson() const;

  // The list `balance --tuning-help` prints: every name, its default, range and meaning.
  static std::string helpText();

  // The tuning every formula reads. The defaults until use() is called.
  static const Tuning& current();
  static void use(const Tuning& t);
  // Counts every use(): caches of values the formulas derived compare it to know they are stale.
  static uint64_t generation();

  // The plain store key that marks a saved game played under a tuning other than the defaults
  // (its value is changes()).
  static constexpr const char* kStoreMark = "BALANCE_TUNING";

 private:
  double values_[kNameCount];
  std::string about_;
};

// Puts a tuning in use for a scope and the one before it back at its end.
class ScopedTuning {
 public:
  explicit ScopedTuning(const Tuning& t) : before_(Tuning::current()) { Tuning::use(t); }
  ~ScopedTuning() { Tuning::use(before_); }
  ScopedTuning(const ScopedTuning&) = delete;
  ScopedTuning& operator=(const ScopedTuning&) = delete;

 private:
  Tuning before_;
};
