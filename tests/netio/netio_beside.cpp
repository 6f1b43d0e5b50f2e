// Whether the test program of the network module lies beside the module (tst_netiomodule.cpp).
extern const bool quillonNetioBeside;
const bool quillonNetioBeside = QUILLON_NETIO_BESIDE;
