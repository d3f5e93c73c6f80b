qz_fuzz(publisher_texts DEPS qz_publisher_core)
