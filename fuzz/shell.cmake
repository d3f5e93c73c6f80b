qz_fuzz(settings_file DEPS qz_shell_core)
