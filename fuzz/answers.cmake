qz_fuzz(answers DEPS qz_server_core)
