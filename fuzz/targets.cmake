# The fuzz targets, each fuzz/<name>_fuzz.cpp with a seed corpus in
# fuzz/corpus/<name>: built with libFuzzer in fuzz/, and replayed over
# their seeds by the tests of every build.
set(DW_FUZZ_TARGETS drop_file game_config local_screen data_file telnet_filter telnet_session terminal_translation visit
    league_file)
