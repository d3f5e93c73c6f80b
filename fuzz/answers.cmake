qz_fuzz(answers DEPS qz_model_core)
