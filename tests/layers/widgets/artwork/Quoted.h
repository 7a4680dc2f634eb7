#pragma once
// Artwork lies below layout: the build must refuse this include.
#include "widgets/layout/TPage.h"
