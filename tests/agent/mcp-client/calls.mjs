// Calls tools of a running agent server with the official client, one call a line.
// Usage: node calls.mjs <url> <token>. Reads {"name": ..., "arguments": {...}} lines on
// standard input and prints each result as one JSON line, in order; ends with the input.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import readline from "node:readline";

const [url, token] = process.argv.slice(2);
const client = new Client({ name: "mirovan-test", version: "1.0.0" });
const transport = new StreamableHTTPClientTransport(new URL(url), {
  requestInit: { headers: { Authorization: `Bearer ${token}` } },
});
await client.connect(transport);

// A replayed take outlasts the client's usual 60 s.
const options = { timeout: 300000 };
for await (const line of readline.createInterface({ input: process.stdin })) {
  const call = JSON.parse(line);
  const result = await client.callTool(call, undefined, options);
  process.stdout.write(JSON.stringify(result) + "\n");
}
await client.close();
