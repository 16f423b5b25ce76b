// Anchor of the shared test-support library; fixtures live in the headers and files beside it.
