// Record files: the header, the key registry, the one reader and writer of records, the saving rule;
// the settings files beside them (prefs.ini, recent-file lists).
#pragma once

#include "classi/loadsave/record_header.h"
#include "classi/loadsave/record_image.h"
#include "classi/loadsave/record_keys.h"
#include "classi/loadsave/record_reader.h"
#include "classi/loadsave/record_writer.h"
#include "classi/loadsave/text_field.h"
#include "classi/loadsave/ini_file.h"
#include "classi/loadsave/prefs_auth.h"
#include "classi/loadsave/recent_files.h"
