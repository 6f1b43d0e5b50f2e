// Included by each header of the services that the providers alone may see: the call layer
// (ApiService and services/api/), the transport (NetworkIo) and the stores behind them. The
// layers above the providers (widgets, frame, screens, app) are compiled with
// QUILLON_ABOVE_PROVIDERS, so that a file of theirs that reaches one of these headers, by
// any spelling of its path or through another header, does not compile. The services they
// may use are the seams listed in cmake/OneDoor.cmake; the services layer's check refuses
// a header that is neither listed there nor includes this one.
#if defined(QUILLON_ABOVE_PROVIDERS)
#error "The server's calls and the transport are the providers' own: a page reaches them through its area's provider (src/providers/)."
#endif
