// A tool call that outlasts the client's time limit. Asked with progress, each
// notification restarts the limit and the reply arrives; asked without, the call times out.
// Usage: node progress.mjs <url> <token>. Prints how many notifications arrived.
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import assert from "node:assert/strict";

const [url, token] = process.argv.slice(2);
const client = new Client({ name: "mirovan-test", version: "1.0.0" });
await client.connect(
  new StreamableHTTPClientTransport(new URL(url), { requestInit: { headers: { Authorization: `Bearer ${token}` } } }),
);

let notifications = 0;
const result = await client.callTool({ name: "slow", arguments: {} }, undefined, {
  timeout: 400,
  resetTimeoutOnProgress: true,
  onprogress: () => notifications++,
});
assert.equal(result.content[0].text, "done");
assert.ok(notifications >= 3, `progress arrived ${notifications} times`);

await assert.rejects(client.callTool({ name: "slow", arguments: {} }, undefined, { timeout: 400 }), /timed out/i);
await client.close();
console.log(JSON.stringify({ notifications }));
