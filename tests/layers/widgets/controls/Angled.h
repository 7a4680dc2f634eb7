#pragma once
// The lowest folder may not reach up, in angle brackets either.
#include <widgets/artwork/Artwork.h>
