# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The outports_audio authors

# Derives a fleet of recordings from one real recording (one Apply, its call
# lines then its result line), as if each came from its own box:
#   awk -v count=N -v dir=DIR -f fleet-derive.awk RECORDING
# writes DIR/box-00001.jsonl ... and prints "NAME KIND" for each one that
# differs. Every box gets its own process id, Apply name and times, which the
# comparison ignores, so that no two files are the same bytes. One box in five
# differs: one in ten has a call inserted (a call repeated right after
# itself), one in ten a call changed (the first payload byte of a write).
# Which call moves along the fleet, so that the differences fall all over the
# trace.
{ line[NR] = $0 }

function write(text, file) {
  print text > file
}

# The line with its call number, Apply, process id and times of box i.
function retold(text, i, number, calls) {
  sub(/"apply":"[0-9]+-/, "\"apply\":\"" (10000 + i) "-", text)
  sub(/"call":[0-9]+/, "\"call\":" number, text)
  sub(/"calls":[0-9]+/, "\"calls\":" calls, text)
  sub(/"pid":[0-9]+/, "\"pid\":" (10000 + i), text)
  sub(/"microseconds":[0-9]+/, "\"microseconds\":" (1 + (i * number) % 97), text)
  return text
}

function changed(text,    at, byte) {
  match(text, /"payload":"[0-9a-f][0-9a-f]/)
  at = RSTART + length("\"payload\":\"")
  byte = substr(text, at, 2) == "ff" ? "00" : "ff"
  return substr(text, 1, at - 1) byte substr(text, at + 2)
}

END {
  calls = 0
  for (l = 1; l <= NR; l++) {
    if (line[l] ~ /"type":"call"/) {
      ++calls
    }
  }
  for (i = 1; i <= count; i++) {
    kind = i % 10 == 3 ? "inserted" : i % 10 == 7 ? "changed" : "same"
    at = 1 + (i * 7) % calls
    # A change to what the host sends: the next write, from there.
    while (kind == "changed" && line[at] !~ /"direction":"set".*"payload":"[0-9a-f]/) {
      at = at % calls + 1
    }
    file = sprintf("%s/box-%05d.jsonl", dir, i)
    number = 0
    total = calls + (kind == "inserted")
    for (l = 1; l <= NR; l++) {
      text = line[l]
      if (l == at && kind == "changed") {
        text = changed(text)
      }
      if (text ~ /"type":"call"/) {
        write(retold(text, i, ++number, total), file)
        if (l == at && kind == "inserted") {
          write(retold(text, i, ++number, total), file)
        }
      } else {
        write(retold(text, i, number, total), file)
      }
    }
    close(file)
    if (kind != "same") {
      print sprintf("box-%05d.jsonl", i), kind
    }
  }
}
