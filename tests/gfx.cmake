vesu_test(test_gfx DIRS engine/gfx DEPS vesu_gfx vesu_tempfolder)
