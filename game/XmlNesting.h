#pragma once

// The deepest element nesting of an XML text, found by a scan that reads markup the way
// the parser does; where the parser would stop with an error, so does the scan.
int xmlNestingDepth(const char* text);
