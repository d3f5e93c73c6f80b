# The framed-message reader and the web reply reader, fed arbitrary bytes.
qz_fuzz(net_frame DEPS qz_net_core)
qz_fuzz(net_reply_header DEPS qz_net_core)
