vesu_test(test_actions DIRS engine/actions DEPS vesu_engine)
