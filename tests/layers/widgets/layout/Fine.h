#pragma once
// Includes the build accepts: a folder below, the libraries below, Qt and the system.
#include <QWidget>

#include <services/Services.h>
#include <sys/stat.h>

#include "widgets/artwork/Artwork.h"
#include "widgets/controls/TLabel.h"
#include "widgets/layout/TPage.h"
