# The engine proper: scene graph, actions, director and what builds on them.
vesu_module(vesu_engine DIRS scene actions director render particles scenefile DEPS vesu_base vesu_gfx vesu_platform)
