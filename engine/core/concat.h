#pragma once
// Token pasting for the registration macros, which name one static per use.
#define WINGLINE_CONCAT_INNER(a, b) a##b
#define WINGLINE_CONCAT(a, b) WINGLINE_CONCAT_INNER(a, b)
