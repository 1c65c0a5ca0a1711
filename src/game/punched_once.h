// "punched" shown once: a blow's reaction plays through and its last entry
// holds, however long the rules keep the fighter reeling. Only the picture
// changes; the actor's animation runs on underneath as the rules count it.
#pragma once

#include <cstdint>

#include "sprites/actor.h"

namespace bm {

// The actor as the picture shows it, `since` being the moment the blow struck
// (0: not known, the actor as it is): while its animation is "punched", the
// entries after the first in turn, one delay each from `since`, then the
// last entry held. Any other animation, or one the set lacks, shows as it is.
Actor punched_once(const Actor& actor, const SpriteSet* set, std::uint32_t since, std::uint32_t now);

// For a fighter the rules keep no clock on: the moment the picture first
// showed it reeling in this stretch, kept in `since` beside the state (0
// while it is not reeling). `reeling` is whether it is now; `struck` that a
// new blow landed on it this tick, which starts the reaction over.
std::uint32_t note_reeling(std::uint32_t& since, bool reeling, bool struck, std::uint32_t now);

}  // namespace bm
